/*
 * Passes a run's progress calls on to an AvanzElab controller; the caption and the caller's window
 * pointer are read at each Inizia, so a title set later waits for the next start.
 */
#include "platform/progress/avanzamentofinestra.h"

AvanzamentoFinestra::AvanzamentoFinestra(QWidget*& form, bool interrompibile)
    : m_form(form), m_interrompibile(interrompibile)
{
}

void AvanzamentoFinestra::Inizia(long massimo, const QString& testo)
{
    m_elab.AvviaConForm(m_form, massimo, testo, 0, true, true, std::nullopt, m_titolo);
    m_elab.AbilitaInterruzione(m_interrompibile);
}

void AvanzamentoFinestra::Avanza(long valore, const std::optional<QString>& testo)
{
    m_elab.Avanza(valore, testo);
}

void AvanzamentoFinestra::Chiudi()
{
    m_elab.Chiudi();
}

bool AvanzamentoFinestra::InterruzioneRichiesta() const
{
    return m_elab.Interrotto();
}
