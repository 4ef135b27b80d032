#pragma once

#include <functional>

// One unit of work on a connection: `inizia` runs when the guard is made,
// Conferma() runs `conferma`, Annulla() runs `annulla`, and a guard left
// with neither (an early return, an exception) runs `annulla` when it goes.
// Conferma and Annulla raise what their action raises; a failed Conferma
// leaves the guard open, so that it still rolls back. A rollback that fails
// in the destructor cannot be handed on: it is written to the log, and the
// database drops the unconfirmed work when the connection closes.
class GuardiaTransazione {
public:
    GuardiaTransazione(const std::function<void()>& inizia, std::function<void()> conferma,
                       std::function<void()> annulla);
    ~GuardiaTransazione();
    GuardiaTransazione(const GuardiaTransazione&) = delete;
    GuardiaTransazione& operator=(const GuardiaTransazione&) = delete;

    void Conferma();
    void Annulla();
    // True until the work was confirmed or rolled back.
    bool Aperta() const { return m_aperta; }

private:
    std::function<void()> m_conferma;
    std::function<void()> m_annulla;
    bool m_aperta = true;
};
