#pragma once

#include <QString>

class DbAzienda;
struct sqlite3;

// Counts the transactions that a SQLite connection of `db` commits while the
// value lives: explicit ones and the statements that write outside any
// (each its own commit); reads commit nothing. On a connection that does not
// run on the program's SQLite library (PostgreSQL) Attivo() is false and the
// count stays 0.
class ContaConferme {
public:
    ContaConferme(DbAzienda& db, const QString& conn);
    ~ContaConferme();
    ContaConferme(const ContaConferme&) = delete;
    ContaConferme& operator=(const ContaConferme&) = delete;

    bool Attivo() const { return m_sqlite != nullptr; }
    long Numero() const { return m_numero; }
    void Azzera() { m_numero = 0; }

private:
    static int Conferma(void* conta);

    sqlite3* m_sqlite = nullptr;
    long m_numero = 0;
};
