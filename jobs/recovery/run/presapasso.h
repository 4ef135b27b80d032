#pragma once

#include "frame/locks/lavorivivi.h"

#include <memory>

class StatoRipristino;
struct VoceGiornale;

// The key that the recovery steps of one user's DDT-to-invoice run claim
// (`voce` is any row of the run): not a row of the journal, so that no job's
// mark stands on it, and without time, so that it is the same whichever row
// of the run is selected. Another program holding it runs the whole run.
VoceGiornale VoceCorsaEvasione(const VoceGiornale& voce);

// The claim of a recovery step on the selected job, for the step's life: the
// step runs only on a row no other program runs or claims, read again under
// the claim, so that two workstations never apply one step twice.
//  - the company cannot be written (MotivoSolaLettura): a notice that says
//    why, before anything else; nothing else (miEsitoPasso 1);
//  - another program holds the row: a notice naming who runs it, as that
//    program tells: "Il lavoro è in corso in un altro programma (utente X)
//    …" on this machine, "… su un'altra postazione (utente X, postazione Y)
//    …" on another, "… (utente e postazione non noti) …" where it does not
//    tell; nothing else (miEsitoPasso 1);
//  - the row is recent and this program may not see its job (it keeps no
//    live marks, or sees the others' jobs only from their presence entries):
//    the user is asked whether to go on ("&Prosegui") or not (miEsitoPasso 1),
//    with the job's user and start but no workstation, since no program is
//    seen holding the row;
//  - the row is gone, or now belongs to another job: the dialog's "già
//    sbloccata" notice (miEsitoPasso 1);
//  - otherwise the selected row, its first child and the phases (msStatoDoc,
//    msStatoMov) are taken as read now, so that the step is the one of the
//    phase the job has reached.
// While the claim is taken (a few seconds when it waits for the marks of a
// program that has just ended) the progress window shows "Verifica che il
// lavoro non sia in corso in un altro programma...", closed before anything
// else is shown.
// A DDT-to-invoice run is claimed as a whole, by its user, and refused while
// another program holds any of its rows; its step reads the run itself.
// The rows the step marks as its own jobs are released when the claim ends.
// A failing read raises ErroreRuntime.
class PresaPasso {
public:
    explicit PresaPasso(StatoRipristino& stato);
    ~PresaPasso();
    PresaPasso(const PresaPasso&) = delete;
    PresaPasso& operator=(const PresaPasso&) = delete;

    // True when the step may run.
    bool Presa() const { return m_ambito != nullptr; }

private:
    // Declared in this order so that the step's marks go before the claim.
    std::unique_ptr<PresaLavoro> m_presa;
    std::unique_ptr<AmbitoMarche> m_ambito;
};
