/*
 * Binds the begin, commit and rollback functions to a scope guard.
 */
#include "frame/db/transazione.h"

#include "frame/db/transazioni.h"

Transazione::Transazione(const ContestoAzienda& contesto)
    : m_guardia([contesto] { IniziaTransazione(contesto); }, [contesto] { ConfermaTransazione(contesto); },
                [contesto] { AnnullaTransazione(contesto); })
{
}

void Transazione::Conferma()
{
    m_guardia.Conferma();
    // Reached only when the commit did not throw, so a failed one leaves Confermata() false.
    m_confermata = true;
}

void Transazione::Annulla()
{
    m_guardia.Annulla();
}
