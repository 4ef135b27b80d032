#pragma once

#include "platform/data/guardiatransazione.h"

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

    // Commits; a failure raises ErroreRuntime and leaves the guard to roll back.
    void Conferma();
    // Rolls back at once, raising ErroreRuntime when the rollback fails (for
    // a caller that reports that failure with its own error).
    void Annulla();
    bool Confermata() const { return m_confermata; }

private:
    GuardiaTransazione m_guardia;
    bool m_confermata = false;
};
