/*
 * Writes a journal phase by sending it as the state of a lock request, with the search flag off,
 * to BloccaDocumento.
 */
#include "engines/stock/faselock.h"

#include "frame/locks/comlock.h"

bool ScriviFaseLock(QString& nomeRs, const QString& fase, const QString& descrizione, bool mostraMessaggi,
                    const QString& gestione)
{
    Blocco blocco;
    blocco.stato = fase;
    blocco.ricerca = false;
    blocco.mostraMessaggi = mostraMessaggi;
    blocco.nomeRs = nomeRs;
    blocco.descrizione = descrizione;
    blocco.gestione = gestione;
    const int esito = BloccaDocumento(blocco);
    // Handed back whatever the outcome, so the caller's name can change even when false is
    // returned.
    nomeRs = blocco.nomeRs;
    return esito == BloccoPreso;
}
