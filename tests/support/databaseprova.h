#pragma once

#include "frame/core/contestoazienda.h"
#include "platform/data/dbazienda.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

// The database engines a data test can run on.
enum class Motore { Sqlite, Postgres };

// The engine of the running executable, for tests whose sources are built
// once and linked into one executable per engine: each executable defines it.
Motore MotoreDellaProva();

// The engine named in a test's parameter ("Sqlite", "Postgres").
QString NomeMotore(Motore motore);

// A fresh, empty company database for one test, opened through DbAzienda:
// a SQLite file in a temporary folder, or a new database on the PostgreSQL
// server of CARDELLO_ODBC_CONNECT (with the case-insensitive collation "ci"
// the schema uses), dropped again at the end.
class DatabaseProva {
public:
    explicit DatabaseProva(Motore motore);
    // A fresh database holding what `modello` holds, which must be closed
    // (Chiudi): a copy of its file, or a database of the server made with it
    // as the template. Cheaper than writing a company again for each run.
    DatabaseProva(Motore motore, const DatabaseProva& modello);
    ~DatabaseProva();
    DatabaseProva(const DatabaseProva&) = delete;
    DatabaseProva& operator=(const DatabaseProva&) = delete;

    // True when the engine can be used here: PostgreSQL needs CARDELLO_ODBC_CONNECT.
    static bool Disponibile(Motore motore);
    // The connect string of the test server ("ODBC;..."), empty when unset.
    static QString StringaServer();
    // The connect string of the database `database` on the test server.
    static QString StringaDatabase(const QString& database);
    // Runs one statement on the administration database of the test server.
    static void SuServer(const QString& sql);

    DbAzienda& Db() { return m_db; }
    const QString& Conn() const { return m_conn; }
    Motore MotoreDb() const { return m_motore; }
    // The name the database was opened by: the file, or the ODBC connect string.
    const QString& NomeDb() const { return m_nomeDb; }
    // The database as the company an engine or run is given, with `menu` as its menu link.
    ContestoAzienda Contesto(MenuClient* menu = nullptr);

    // Closes the connection, for good: the database stays until the value
    // goes, to be copied.
    void Chiudi();

    // Runs DDL (or any) statements separated by ";". Texts written for SQLite
    // with "COLLATE NOCASE" get the PostgreSQL collation "ci" instead.
    void Applica(const QString& ddl);

private:
    // Makes the database, empty or a copy of `modello` (a file, or a database of the server).
    void Crea(const QString& modello);

    Motore m_motore;
    DbAzienda m_db;
    QString m_conn;
    QString m_nomeDb;
    std::unique_ptr<QTemporaryDir> m_cartella;
    QString m_nomePostgres;
};
