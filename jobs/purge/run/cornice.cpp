/*
 * Opens and closes the progress around a purge, with m_avviata recording whether it is open, so
 * that a run can be withdrawn and started again.
 */
#include "jobs/purge/run/cornice.h"

#include "frame/messages/msgcom.h"
#include "frame/messages/msgerrori.h"
#include "platform/progress/avanzamento.h"

#include <utility>

CorniceCancellazione::CorniceCancellazione(QString titolo, QString testo, Avanzamento& avanzamento)
    : m_titolo(std::move(titolo)), m_testo(std::move(testo)), m_avanzamento(avanzamento)
{
}

void CorniceCancellazione::Avvia()
{
    m_avanzamento.Inizia(0, m_titolo);
    m_avviata = true;
    m_avanzamento.Avanza(0, m_testo);
}

void CorniceCancellazione::Ritira()
{
    // EseguiCancellazione also gets here when Avvia was not called, and then there is no progress
    // to close.
    if (m_avviata) m_avanzamento.Chiudi();
    m_avviata = false;
}

void CorniceCancellazione::Termina()
{
    m_avanzamento.Chiudi();
    m_avviata = false;
    msgCom({.psLabel = QStringLiteral("Elaborazione terminata"), .pbSuona = gbSuona, .pvFontSize = 24});
}

void CorniceCancellazione::Errore(const ErroreRuntime& errore)
{
    // An error can come from the checks, before Avvia.
    if (m_avviata) m_avanzamento.Chiudi();
    m_avviata = false;
    MsgErrfrm(errore);
}
