#pragma once

#include "platform/data/presenzafile.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

// The journal a company file on SQLite runs with.
//  - Wal: the write-ahead log with synchronous=NORMAL. A kill or a crash of the
//    program loses no committed transaction; a power cut may lose the last
//    commits, never the file's consistency. Readers do not block the writer.
//  - Rollback: the rollback journal with synchronous=FULL, every commit on the
//    disk when it returns. A file on a network file system always runs with it:
//    the write-ahead log keeps its index in memory shared between the processes
//    of one machine, which programs on other machines do not see.
//
// The journal is a property of the file, which every program opening it
// follows: a program that switched it while another holds the file in the
// other journal would corrupt it. So a file keeps the journal it has, and it
// changes only where no other program can hold it: when the company is
// created (a file with no page yet), on the administrator's explicit choice
// (ImpostaWalSenzaAltriProgrammi), or when the setting asks for a journal
// explicitly and no other program of the project has the file open, on
// this machine or through a network folder (presenzafile.h). A company that
// any program opened through a network folder (AperturaInRete) is switched to
// the write-ahead log only by the administrator's choice: the programs on the
// other computers cannot use the log. Before a switch to the log, every
// session still recorded in the company (sessioneazienda.h) is ended: a
// stalled program that may still hold the file unseen writes nothing more.
enum class GiornaleSqlite { Wal, Rollback };

// The journal a setting names: empty or "WAL" the write-ahead log, "Rollback"
// the rollback journal (without regard to case or surrounding blanks); nothing
// for any other text.
std::optional<GiornaleSqlite> GiornaleDaTesto(const QString& testo);

// Sets up the journal of the open connection `db` to the file `file`:
//  - a file on a network file system (`rete`, as the opening found it:
//    FileAperto::Rete) runs with the rollback journal; one
//    found with the write-ahead log cannot be used there: ErroreRuntime 3051,
//    which says so, and nothing is changed;
//  - a file with no page yet (a company being created) takes `chiesto`, the
//    write-ahead log when nothing is asked;
//  - otherwise the file keeps its journal, unless `chiesto` names the other
//    one: the write-ahead log is set only when `presenza` can be made
//    exclusive at once, an entry not yet judged counting as another program,
//    and the company records no opening through a network folder (else the
//    file stays on the rollback journal, which every program can share,
//    until a later opening finds it alone), the rollback journal only
//    when SQLite finds no other program on the log (else ErroreRuntime 3260,
//    which says so).
// Before reading the file's journal, the opening waits while another program
// is taking the file for itself (PresenzaFile::AttendiSenzaEsclusive, 3260
// when it goes on), so that it never keeps the journal a switch is leaving.
// With `solaLettura` nothing is changed. Returns the journal in use; raises
// 3000 when SQLite refuses the settings.
GiornaleSqlite ImpostaGiornale(const QSqlDatabase& db, const QString& file, std::optional<GiornaleSqlite> chiesto,
                               PresenzaFile& presenza, bool rete, bool solaLettura = false);

// Puts the company file `file` on the write-ahead log: only when no other
// program has the file open (this program's own connections to it closed
// first), watching for a few seconds the presence entries it cannot judge at
// once. `soloQui`: the administrator's choice that the company is used from
// this computer only, which forgets the openings through a network folder
// the company records; without it such a company stays on the rollback
// journal. Returns true when the file runs with the log (already, or now),
// false for a file that stays on the rollback journal (on a network file
// system, or opened through one). Raises ErroreRuntime 3260 when another
// program has the file open (naming it where its entry tells who it is,
// AltriProgrammi), 3051 for a file on a network file system found
// on the log, 3024 when it does not exist, 3027 when it cannot be written.
bool ImpostaWalSenzaAltriProgrammi(const QString& file, bool soloQui = false);

// Puts the company file `file` on the rollback journal, the one the programs
// that reach it through a network folder can share, before any of them opens
// it: only when no other program has the file open (this program's own
// connections to it closed first), watching for a few seconds the presence
// entries it cannot judge at once; the sessions the company still records
// are ended first. Returns true when the file was put on the rollback
// journal now, false when it already runs with it (left as it is). Raises
// ErroreRuntime 3260 when another program has the file open, naming it where
// its entry tells who it is (AltriProgrammi), 3051 for a file on the log
// found on a network file system (to be switched from the computer that has
// it on its disks), 3024 when it does not exist, 3027 when it cannot be
// written.
bool ImpostaRollbackSenzaAltriProgrammi(const QString& file);
