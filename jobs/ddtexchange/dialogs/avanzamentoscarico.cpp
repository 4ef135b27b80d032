#include "jobs/ddtexchange/dialogs/avanzamentoscarico.h"

#include "frame/forms/frminelab.h"

void AvanzamentoScarico::Inizia(long massimo, const QString& testo)
{
    m_elab.ImpostaForm(frmInElab());
    // The message line keeps the window's own type size: in larger type it
    // takes two lines, which the window cuts.
    m_elab.Avvia(massimo, testo, 0, true, true, std::nullopt, QStringLiteral("Scaricamento DDT"), 2, true);
}

void AvanzamentoScarico::Avanza(long valore, const std::optional<QString>&)
{
    m_elab.Avanza(valore, std::nullopt, true);
}

void AvanzamentoScarico::Chiudi()
{
    m_elab.Chiudi(true);
}
