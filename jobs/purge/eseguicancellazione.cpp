/*
 * Takes a purge from its checks to its deletion: a check that fails returns Interrotta before the
 * progress frame starts, and an ErroreRuntime raised by a check or a statement is shown by the
 * frame and returned as Errore.
 */
#include "jobs/purge/eseguicancellazione.h"

#include "frame/core/globali.h"
#include "jobs/purge/cornice.h"
#include "jobs/purge/transazione.h"
#include "platform/data/dbazienda.h"

EsitoCancellazione EseguiCancellazione(const PassiCancellazione& passi, const SelezioneCancellazione& selezione,
                                       const EvidenziaCampoErrato& evidenzia, const FornitoreStampante& stampante)
{
    CorniceCancellazione cornice(passi.titolo, passi.testo);
    try {
        const auto anni = ControllaAnni(selezione, passi.domandaAnnoCorrente, passi.domanda);
        if (!anni) return EsitoCancellazione::Interrotta;
        if (!passi.tipoLock.isEmpty() && DocumentiInElaborazione(*anni, passi.tipoLock, passi.messaggioLock))
            return EsitoCancellazione::Interrotta;
        // The ranges are tested first; when one is out of order the typed fields are not looked
        // at, so no field is highlighted.
        if (!IntervalliCrescenti(selezione, passi.intervalli) || !CampiValidi(selezione, passi.campi, evidenzia))
            return EsitoCancellazione::Interrotta;
        for (const ControlloOrfani& controllo : passi.controlliOrfani) EseguiControlloOrfani(controllo, stampante);
        cornice.Avvia();
        EseguiInTransazione(passi.istruzioni(*anni, ggDb->DialettoConn(gsNomeConn)));
        cornice.Termina();
        return EsitoCancellazione::Terminata;
    } catch (const ErroreRuntime& errore) {
        cornice.Errore(errore);
        return EsitoCancellazione::Errore;
    }
}
