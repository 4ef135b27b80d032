#pragma once

#include "frame/core/contestoazienda.h"
#include "platform/data/guardiatransazione.h"

// One unit of work on the company database: the transaction begins when the
// guard is made, Conferma() commits it, and a guard left without Conferma()
// (an early return, an exception) rolls it back. Guards nest: an inner guard
// is a savepoint of the outer transaction. The work is on the database and
// connection of `contesto`, as for IniziaTransazione.
class Transazione {
public:
    explicit Transazione(const ContestoAzienda& contesto);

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
