#include "jobs/purge/run/eseguicancellazione.h"

#include "frame/core/globali.h"
#include "jobs/purge/run/cornice.h"
#include "jobs/purge/run/eseguiintransazione.h"
#include "platform/data/dbazienda.h"
#include "platform/progress/avanzamento.h"

#include <utility>

EsitoCancellazione EseguiCancellazione(const PassiCancellazione& passi, const SelezioneCancellazione& selezione,
                                       const EvidenziaCampoErrato& evidenzia, Avanzamento& avanzamento,
                                       const StampaOrfani& stampa)
{
    CorniceCancellazione cornice(passi.titolo, passi.testo, avanzamento);
    try {
        const auto anni = ControllaAnni(selezione, passi.domandaAnnoCorrente, passi.domanda);
        if (!anni) return EsitoCancellazione::Interrotta;
        if (!passi.tipoLock.isEmpty() && DocumentiInElaborazione(*anni, passi.tipoLock, passi.messaggioLock))
            return EsitoCancellazione::Interrotta;
        if (!IntervalliCrescenti(selezione, passi.intervalli) || !CampiValidi(selezione, passi.campi, evidenzia))
            return EsitoCancellazione::Interrotta;
        QStringList istruzioni;
        for (const ControlloOrfani& controllo : passi.controlliOrfani) {
            if (const auto elimina = EseguiControlloOrfani(controllo, stampa)) istruzioni.append(*elimina);
        }
        cornice.Avvia();
        istruzioni += passi.istruzioni(*anni, ggDb->DialettoConn(gsNomeConn));
        EseguiInTransazione(istruzioni);
        cornice.Termina();
        return EsitoCancellazione::Terminata;
    } catch (const ErroreRuntime& errore) {
        cornice.Errore(errore);
        return EsitoCancellazione::Errore;
    }
}

LavoroCancellazione::LavoroCancellazione(Avanzamento& avanzamento, StampaOrfani stampa)
    : m_avanzamento(&avanzamento), m_stampa(std::move(stampa))
{
}

EsitoCancellazione LavoroCancellazione::EseguiPassi(const PassiCancellazione& passi,
                                                    const SelezioneCancellazione& selezione,
                                                    const EvidenziaCampoErrato& evidenzia) const
{
    AvanzamentoNullo nessuno;
    return EseguiCancellazione(passi, selezione, evidenzia, m_avanzamento ? *m_avanzamento : nessuno, m_stampa);
}
