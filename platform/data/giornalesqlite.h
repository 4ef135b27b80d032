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
// created (a file with no page yet), when it is upgraded
// (ImpostaWalSenzaAltriProgrammi), or when the setting asks for a journal
// explicitly and no other program of the project has the file open, on
// this machine or through a network folder (presenzafile.h).
enum class GiornaleSqlite { Wal, Rollback };

// The journal a setting names: empty or "WAL" the write-ahead log, "Rollback"
// the rollback journal (without regard to case or surrounding blanks); nothing
// for any other text.
std::optional<GiornaleSqlite> GiornaleDaTesto(const QString& testo);

// True when `file` lies on a network file system (NFS, SMB/CIFS, AFS, Ceph,
// 9P, a FUSE mount such as sshfs, ...), read from the file system the kernel
// reports for it.
bool SuFileSystemDiRete(const QString& file);

// Sets up the journal of the open connection `db` to the file `file`:
//  - a file on a network file system runs with the rollback journal; one
//    found with the write-ahead log cannot be used there: ErroreRuntime 3051,
//    which says so, and nothing is changed;
//  - a file with no page yet (a company being created) takes `chiesto`, the
//    write-ahead log when nothing is asked;
//  - otherwise the file keeps its journal, unless `chiesto` names the other
//    one: the write-ahead log is set only when `presenza` can be made
//    exclusive at once, an entry not yet judged counting as another program
//    (else the file stays on the rollback journal, which every program can
//    share, until a later opening finds it alone), the rollback journal only
//    when SQLite finds no other program on the log (else ErroreRuntime 3260,
//    which says so).
// Before reading the file's journal, the opening waits while another program
// is taking the file for itself (PresenzaFile::AttendiSenzaEsclusive, 3260
// when it goes on), so that it never keeps the journal a switch is leaving.
// With `solaLettura` nothing is changed. Returns the journal in use; raises
// 3000 when SQLite refuses the settings.
GiornaleSqlite ImpostaGiornale(const QSqlDatabase& db, const QString& file, std::optional<GiornaleSqlite> chiesto,
                               PresenzaFile& presenza, bool solaLettura = false);

// Puts the company file `file` on the write-ahead log, for an upgrade of the
// company: only when no other program has the file open (this program's own
// connections to it closed first), watching for a few seconds the presence
// entries it cannot judge at once. Returns true when the file runs with the
// log (already, or now), false for a file on a network file system, which
// stays on the rollback journal. Raises ErroreRuntime 3260 when another
// program has the file open, 3051 for a file on a network file system found
// on the log, 3024 when it does not exist, 3027 when it cannot be written.
bool ImpostaWalSenzaAltriProgrammi(const QString& file);

// For the tests: while it lives, SuFileSystemDiRete answers `rete` for every file.
class FileSystemDiReteSimulato {
public:
    explicit FileSystemDiReteSimulato(bool rete);
    ~FileSystemDiReteSimulato();
    FileSystemDiReteSimulato(const FileSystemDiReteSimulato&) = delete;
    FileSystemDiReteSimulato& operator=(const FileSystemDiReteSimulato&) = delete;

private:
    std::optional<bool> m_precedente;
};
