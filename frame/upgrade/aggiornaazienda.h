#pragma once

#include "platform/util/errore.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// What an upgrade did.
struct EsitoAggiornamento {
    QStringList aggiunti;      // one Italian line per element added (AggiornaSchema)
    QString copia;             // SQLite: the copy of the file kept before the change; empty when none was needed
    bool registroWal = false;  // SQLite: the file was switched to the write-ahead log
    // SQLite: why the journal was left as it was after the elements were added
    // (another program opened the file meanwhile, a file on the log found on a
    // network file system).
    std::optional<ErroreRuntime> erroreGiornale;
};

// Upgrades the company `nomeDb`, a company file (SQLite) or "ODBC;<connect
// string>" (PostgreSQL), with the elements it lacks (AggiornaSchema), in one
// transaction. A company file is taken for this program alone first (refused
// with ErroreRuntime 3260 when another program holds it open), copied beside
// itself as "<file>.prima-aggiornamento-<date and time>" when it lacks a
// element, upgraded, and left with the write-ahead log (ImpostaWalSenzaAltriProgrammi) unless
// it lies on a network file system. `avanza` is told each step as it starts
// (the copy, then each element with what it is for). Every failure before
// the elements are added raises ErroreRuntime with an Italian message; the
// company is then unchanged, and the copy made for it removed, which the
// message says. The journal is set after the elements are added: its failure
// then is kept in the result (erroreGiornale) beside what was added and the
// copy, which stays.
EsitoAggiornamento AggiornaAzienda(const QString& nomeDb, const std::function<void(const QString&)>& avanza = nullptr);

// The lines that tell the user what the upgrade did, after the steps told
// as they started: the count of the elements added (each named by its step),
// the copy kept, the journal.
QStringList TestoEsito(const EsitoAggiornamento& esito);
