/*
 * Wraps one call of BloccaDocumento: the arguments travel in a Blocco, and its nomeRs is copied
 * back afterwards, so the caller's variable may change.
 */
#include "engines/docupdate/faselock.h"

#include "frame/locks/comlock.h"

void ScriviFaseLock(QString& nomeRs, const QString& fase, const QString& descrizione, bool mostraMessaggi,
                    const QString& gestione)
{
    Blocco blocco;
    blocco.stato = fase;
    blocco.ricerca = false;
    blocco.mostraMessaggi = mostraMessaggi;
    blocco.nomeRs = nomeRs;
    blocco.descrizione = descrizione;
    blocco.gestione = gestione;
    BloccaDocumento(blocco);
    nomeRs = blocco.nomeRs;
}
