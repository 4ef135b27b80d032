#pragma once

#include "platform/util/dialetto.h"

#include <QString>

class DatabaseProva;
class DbAzienda;

// A test's company database made the program's company while the value
// lives: the database (ggDb), its connection (gsNomeConn) and the dialect
// of the SQL literals; when it goes, the values that were there before come
// back, so a test never leaves its database to the next one.
class AziendaInstallata {
public:
    AziendaInstallata(DbAzienda& db, const QString& connessione);
    explicit AziendaInstallata(DatabaseProva& prova);
    ~AziendaInstallata();
    AziendaInstallata(const AziendaInstallata&) = delete;
    AziendaInstallata& operator=(const AziendaInstallata&) = delete;

private:
    DbAzienda* m_db;
    QString m_connessione;
    Dialetto m_dialetto;
};
