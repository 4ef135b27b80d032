// The step of an interrupted load of a transit movement into the general
// ledger (journal Gestione "A", Tipo "T").

#include "jobs/recovery/run/motoricontab.h"
#include "jobs/recovery/run/passicontab.h"

void PassiContab::RiprContabMovConFat(const QString&, bool pbChiedi)
{
    if (!LeggiRecLockFAT(QStringLiteral("A"))) return Interrompi();
    int risposta = 1;
    if (pbChiedi)
        risposta = Chiedi(QStringLiteral("Continuo con la contabilizzazione della fattura?"), QStringLiteral("&Esegui"),
                          QStringLiteral("Sblocco trasferimento"), QStringLiteral("&Annulla"));
    if (risposta == 3) return Interrompi();
    if (risposta == 2) return Sblocca();
    const EsitoCaricamento esito = CaricaMovimentoTransito(AnnoLock(), NumRegLock());
    // A transfer that failed was rolled back: the movement is still in
    // transit and its row stays, for the user to run it again once the
    // cause is mended. One no longer in transit is already in the ledger.
    if (esito.errori > 0) return Avviso(esito.testoErrori);
    Sblocca();
    Avviso(QStringLiteral("Controllare lo stato della registrazione in prima nota n°")
           + QString::number(esito.numRegCont) + u' ' + QString::number(esito.annoCont));
}
