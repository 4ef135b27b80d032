#pragma once

#include "platform/data/giornalesqlite.h"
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
    bool rollback = false;     // SQLite: the file runs with the rollback journal
    // SQLite: the journal the command asked for; nothing when it keeps the file's own.
    std::optional<GiornaleSqlite> giornaleChiesto;
    bool passatoARollback = false;  // SQLite: the file was switched to the rollback journal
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
// element, and upgraded; the sessions the company still records (of programs
// that ended without closing it, or stalled) are ended. The refusal names
// the programs that have the file open where their entries tell who they
// are. The file keeps its journal unless `giornale` names one:
//  - Wal, the administrator's word that the company is used from this
//    computer only: it is put on the write-ahead log and forgets the openings
//    through a network folder (ImpostaWalSenzaAltriProgrammi), unless it lies
//    on a network file system itself;
//  - Rollback, for a company the workstations will open through a network
//    folder: it is put on the rollback journal
//    (ImpostaRollbackSenzaAltriProgrammi); one already there is left as it is.
// `avanza` is told each step as it starts
// (the copy, then each element with what it is for). Every failure before
// the elements are added raises ErroreRuntime with an Italian message; the
// company is then unchanged, and the copy made for it removed, which the
// message says. The journal is set after the elements are added: its failure
// then is kept in the result (erroreGiornale) beside what was added and the
// copy, which stays.
EsitoAggiornamento AggiornaAzienda(const QString& nomeDb, const std::function<void(const QString&)>& avanza = nullptr,
                                   std::optional<GiornaleSqlite> giornale = std::nullopt);

// The lines that tell the user what the upgrade did, after the steps told
// as they started: the count of the elements added (each named by its step),
// the copy kept, the journal (switched, or already the one asked for), and
// how a file on the rollback journal gets the write-ahead log.
QStringList TestoEsito(const EsitoAggiornamento& esito);
