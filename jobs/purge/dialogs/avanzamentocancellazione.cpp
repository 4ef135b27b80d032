/*
 * Forwards the progress calls of a run to the program's progress window; Inizia must be paired
 * with Chiudi, the only step here that restores the normal pointer.
 */
#include "jobs/purge/dialogs/avanzamentocancellazione.h"

#include "frame/forms/forms.h"
#include "frame/forms/frminelab.h"

void AvanzamentoCancellazione::Inizia(long massimo, const QString& testo)
{
    m_elab.ImpostaForm(frmInElab());
    m_elab.Avvia(massimo, testo, 0, false, false, 24, testo, 2, true);
    Clessidra(true);
    m_elab.Configura(0, false, 16);
}

void AvanzamentoCancellazione::Avanza(long valore, const std::optional<QString>& testo)
{
    m_elab.Avanza(valore, testo, true);
}

void AvanzamentoCancellazione::Chiudi()
{
    m_elab.Chiudi(true);
    Clessidra(false);
}
