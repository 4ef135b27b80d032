/*
 * Opens the progress window and hourglass for a run and takes them down by one of two exits,
 * Termina on success or Errore on failure, with m_avviata recording whether the window is open.
 */
#include "jobs/purge/cornice.h"

#include "frame/messages/msgcom.h"
#include "frame/messages/msgerrori.h"
#include "frame/forms/forms.h"
#include "frame/forms/frminelab.h"
#include "frame/forms/impostazioni_form.h"

#include <utility>

CorniceCancellazione::CorniceCancellazione(QString titolo, QString testo)
    : m_titolo(std::move(titolo)), m_testo(std::move(testo))
{
}

void CorniceCancellazione::Avvia()
{
    m_avanzamento.ImpostaForm(frmInElab());
    m_avanzamento.Avvia(0, m_titolo, 0, false, false, 24, m_titolo, 2, true);
    m_avviata = true;
    Clessidra(true);
    m_avanzamento.Configura(0, false, 16);
    m_avanzamento.Avanza(0, m_testo, true);
}

void CorniceCancellazione::Termina()
{
    m_avanzamento.Chiudi(true);
    m_avviata = false;
    Clessidra(false);
    msgCom({.psLabel = QStringLiteral("Elaborazione terminata"), .pbSuona = gbSuona, .pvFontSize = 24});
}

void CorniceCancellazione::Errore(const ErroreRuntime& errore)
{
    Clessidra(false);
    // An error can arrive before Avvia, when there is no window to close; the pointer is restored
    // either way.
    if (m_avviata) m_avanzamento.Chiudi(true);
    m_avviata = false;
    MsgErrfrm(errore);
}
