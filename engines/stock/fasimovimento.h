#pragma once

#include <QString>

// The phases of a stock movement's journal row (LockGest "M"): the phases
// the re-posting from staging (aggmovmagdaapp.h) writes, and the phase at
// which a job that takes a movement locks it. Apart from the engine, so that
// the code that only takes or reads a movement's lock need not include it.
namespace FasiMovimento {
inline const QString Bloccato = QStringLiteral("0");       // locked, nothing copied or changed yet
inline const QString Copia = QStringLiteral("9");          // the live rows are being copied into staging
inline const QString Copiato = QStringLiteral("1");        // staging copy complete (first or only call)
inline const QString CopiatoSerie = QStringLiteral("A");   // staging copy complete (a later call of a series)
inline const QString Storno = QStringLiteral("2");         // the old rows are being removed by reversal
inline const QString Cancellazione = QStringLiteral("B");  // the old rows are being removed by deletion
inline const QString Registrazione = QStringLiteral("3");  // the staged rows are being posted and moved
}  // namespace FasiMovimento
