#pragma once

#include "frame/core/contestoazienda.h"
#include "frame/core/famigliadocumento.h"

#include <QString>
#include <optional>

// A document's staging set: emptying it and moving it into the live tables.
// The tables are those of the family; a table name counts as staging when it
// ends in "app" (any case).

// Deletes one document's rows from the given tables, in the order level rows,
// rows, serial numbers, lots ("NumReg" as the number column), e-invoice rows;
// an empty name is skipped (from the serial numbers on it ends the deletions).
// A name that is not a staging table stops it with "Nome File non valido"
// (for rows and level rows only when `controllo`); false then. `rigLiv`
// narrows level rows, serial numbers and lots to one level row. A failing
// statement raises ErroreRuntime to the caller.
bool CancDocTabelle(const ContestoAzienda& contesto, int anno, long numero, const QString& dettagli,
                    const QString& livelli, std::optional<long> rigLiv, bool controllo,
                    const QString& matricole = QString(), const QString& rintraccia = QString(),
                    const QString& dettagliFe = QString());

// Copies one document's rows from `origine` into `destinazione`, replacing the
// target's rows of that document; the replacement is one transaction (a
// savepoint inside the caller's), so a failure leaves the target as it was.
// Returns 0 when copied or when the source had no rows, 1 on failure after
// showing the error. `numRif` false keys the rows by "NumReg".
int TrasfDaAppoggio(const ContestoAzienda& contesto, int anno, long numero, const QString& origine,
                    const QString& destinazione, bool numRif);

// The phases of a document's journal row while its staged rows go live.
namespace FasiAppoggio {
inline const QString Cancellazione = QStringLiteral("B");  // the live rows are being deleted
inline const QString Trasferimento = QStringLiteral("8");  // the staged rows are being copied over the live ones
}  // namespace FasiAppoggio

// Moves a document's staged rows into the live tables of the family, writing
// the phase of its lock row (the recordset `nomeRsLock` of the lock service),
// each phase committed together with its step: with `cancellaPrima`, "B" with
// the deletion of the live rows, level rows, serial numbers, lots and
// e-invoice rows; then "8" with the staged rows and level rows copied over the
// live ones (the staging keeps them: the caller empties it) and the serial
// numbers, lots and e-invoice rows moved (live rows replaced, staging
// emptied, each table only while its staging holds rows of the document). A
// run stopped after "8" and resumed at "8" finds those staging tables empty
// and leaves the moved live rows alone. Each step is one transaction (a
// savepoint inside the caller's), so a run stopped inside a step leaves the
// lock at the phase before it, with that step's tables as they were.
// Returns false on a failure (a phase that cannot be written among them),
// after showing it; the lock keeps the last committed phase. `disaggiorna`
// and `riaggiorna` select modes no caller uses: they do nothing.
bool RipriDocDaAppoggio(const ContestoAzienda& contesto, const FamigliaDocumento& famiglia, int anno, long numero,
                        bool disaggiorna, bool cancellaPrima, QString& nomeRsLock, bool riaggiorna);
