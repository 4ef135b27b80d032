#pragma once

#include "platform/util/dialetto.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

// A fresh, empty database for one test: a SQLite file in a temporary folder,
// or a new PostgreSQL database created through the ODBC connect string in
// CARDELLO_ODBC_CONNECT (dropped when the test ends). A failure to set it up
// is left in Errore() for the test to report.
class BaseDatiProva {
public:
    explicit BaseDatiProva(Dialetto dialetto);
    ~BaseDatiProva();
    BaseDatiProva(const BaseDatiProva&) = delete;
    BaseDatiProva& operator=(const BaseDatiProva&) = delete;

    // True when the PostgreSQL tests can run here.
    static bool PostgresDisponibile();

    QSqlDatabase& Db() { return m_db; }
    Dialetto DialettoDb() const { return m_dialetto; }
    // Why the database could not be opened; empty when it is open.
    const QString& Errore() const { return m_errore; }
    // A file name in the test's temporary folder.
    QString File(const QString& nome) const { return m_cartella.filePath(nome); }

private:
    Dialetto m_dialetto;
    QTemporaryDir m_cartella;
    QString m_connessione;
    QString m_admin;
    QString m_nomePostgres;
    QSqlDatabase m_db;
    QString m_errore;
};

// The ODBC connect string of the PostgreSQL server, without the "ODBC;"
// prefix, pointing at database `database` (the server's own when empty).
QString ConnessionePostgres(const QString& database = QString());
