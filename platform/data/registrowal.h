#pragma once

#include <QSqlDatabase>
#include <QString>

// The write-ahead log of the company file a SQLite connection has open, for
// durable commits (Connessione::IniziaDurevole): a commit under
// synchronous=NORMAL has written its pages to the log, not yet to the disk;
// syncing the log file (from any descriptor of it) puts every commit written
// so far there, as SQLite does at a commit under synchronous=FULL. The folder
// is synced too, once, for the log's own entry.
class RegistroWal {
public:
    // The log of the file `db` has open, when it runs with one; none for a
    // file on the rollback journal, whose commits are on the disk already,
    // nor for a file opened by its URI, read only as it stands.
    explicit RegistroWal(const QSqlDatabase& db);

    // Puts what was committed so far on the disk. No log (none written yet,
    // or the rollback journal): nothing is waiting. A failed sync raises
    // ErroreRuntime 3000.
    void Sincronizza();

private:
    QString m_file;  // empty: no log
    QString m_database;
    bool m_cartellaSincronizzata = false;
};
