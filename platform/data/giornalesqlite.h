#pragma once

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
enum class GiornaleSqlite { Wal, Rollback };

// The journal a setting names: empty or "WAL" the write-ahead log, "Rollback"
// the rollback journal (without regard to case or surrounding blanks); nothing
// for any other text.
std::optional<GiornaleSqlite> GiornaleDaTesto(const QString& testo);

// True when `file` lies on a network file system (NFS, SMB/CIFS, AFS, Ceph,
// 9P, a FUSE mount such as sshfs, ...), read from the file system the kernel
// reports for it.
bool SuFileSystemDiRete(const QString& file);

// Sets the journal of the open connection `db` to the file `file`: `chiesto`,
// unless the file lies on a network file system, where it is always the
// rollback journal. Returns the journal in use. Raises ErroreRuntime 3260 when
// the rollback journal is needed and another program keeps the file open with
// the write-ahead log (it cannot change while the file is shared), 3000 when
// SQLite refuses the settings.
GiornaleSqlite ImpostaGiornale(const QSqlDatabase& db, const QString& file, GiornaleSqlite chiesto);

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
