#pragma once

#include <QString>

class DbAzienda;

// A fault injected into a test database while the value lives: every
// `evento` ("INSERT", "UPDATE" or "DELETE") on `tabella` whose row meets
// `condizione` (an SQL condition on NEW.<column>, or OLD.<column> for a
// delete) fails with "guasto iniettato", through a trigger on SQLite and on
// PostgreSQL alike.
class GuastoIniettato {
public:
    GuastoIniettato(DbAzienda& db, const QString& connessione, const QString& tabella, const QString& evento,
                    const QString& condizione);
    ~GuastoIniettato();
    GuastoIniettato(const GuastoIniettato&) = delete;
    GuastoIniettato& operator=(const GuastoIniettato&) = delete;

private:
    DbAzienda& m_db;
    QString m_connessione;
    QString m_tabella;
    QString m_nome;
};
