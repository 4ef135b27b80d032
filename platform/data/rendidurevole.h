#pragma once

#include <QString>

class DbAzienda;

// A scope of durable commits on a connection, for the work that a file renamed
// or replaced, or a report of it, depends on: what the connection committed
// before is on the disk when the scope is made, and each commit made while it
// lives is on the disk when the commit returns, as under synchronous=FULL.
// Outside it, commits under the write-ahead log (synchronous=NORMAL) survive a
// kill or a crash of the program, not a power cut. Raises what
// DbAzienda::IniziaDurevole raises.
class RendiDurevole {
public:
    RendiDurevole(DbAzienda& db, QString connessione);
    ~RendiDurevole();
    RendiDurevole(const RendiDurevole&) = delete;
    RendiDurevole& operator=(const RendiDurevole&) = delete;

private:
    DbAzienda& m_db;
    QString m_connessione;
};
