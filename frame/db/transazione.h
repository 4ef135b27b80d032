#pragma once

#include <QString>

class DbAzienda;

// One unit of work on the company database: the transaction begins when the
// guard is made, Conferma() commits it, and a guard left without Conferma()
// (an early return, an exception) rolls it back. Guards nest: an inner guard
// is a savepoint of the outer transaction. `db` and `connessione` as for
// IniziaTransazione (the company database when null or blank).
class Transazione {
public:
    explicit Transazione(DbAzienda* db = nullptr, const QString& connessione = QString());
    ~Transazione();
    Transazione(const Transazione&) = delete;
    Transazione& operator=(const Transazione&) = delete;

    // Commits; a failure raises ErroreRuntime and leaves the guard to roll back.
    void Conferma();
    bool Confermata() const { return m_confermata; }

private:
    DbAzienda* m_db;
    QString m_connessione;
    bool m_confermata = false;
};
