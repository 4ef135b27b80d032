// The step of an interrupted load of a transit movement into the general
// ledger (journal Gestione "A", Tipo "T").

#include "frame/locks/comlock.h"
#include "jobs/recovery/run/leggireclocktra.h"
#include "jobs/recovery/run/motoricontab.h"
#include "jobs/recovery/run/passicontab.h"
#include "jobs/recovery/run/statoripristino.h"

void RiprContabMovConFat(StatoRipristino& stato, const QString&, bool pbChiedi)
{
    if (!LeggiRecLockTra(stato, QStringLiteral("A"))) {
        stato.miEsitoPasso = 1;
        return;
    }
    int risposta = 1;
    if (pbChiedi)
        risposta = stato.Domanda(
            QStringLiteral("Continuo con la contabilizzazione della fattura?"),
            {QStringLiteral("&Esegui"), QStringLiteral("Sblocco trasferimento"), QStringLiteral("&Annulla")});
    if (risposta == 2) {
        SbloccaDocumento(stato.msRsLockDoc, true);
        return;
    }
    if (risposta != 1) {
        stato.miEsitoPasso = 1;
        return;
    }
    const EsitoCaricamento esito = CaricaMovimentoTransito(stato.contesto, stato.miAnnoDoc, stato.mlNumDoc);
    // A transfer that failed was rolled back: the movement is still in
    // transit, and its row stays for a run once the cause is mended. One no
    // longer in transit is already in the ledger: its row goes.
    if (esito.errori > 0) {
        stato.Avviso(esito.testoErrori);
        return;
    }
    SbloccaDocumento(stato.msRsLockDoc, true);
    stato.Avviso(QStringLiteral("Controllare lo stato della registrazione in prima nota n°")
                 + QString::number(esito.numRegCont) + u' ' + QString::number(esito.annoCont));
}
