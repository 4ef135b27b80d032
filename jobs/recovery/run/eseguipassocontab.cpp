#include "frame/locks/giornale.h"
#include "jobs/recovery/run/passicontab.h"
#include "jobs/recovery/run/presapasso.h"
#include "jobs/recovery/run/statoripristino.h"

void EseguiPassoContab(StatoRipristino& stato)
{
    const PresaPasso presa(stato);
    if (!presa.Presa()) return;
    const bool iniziale = StessoCodice(stato.msStatoDoc, QStringLiteral("0"));
    if (StessoCodice(stato.msGestione, QStringLiteral("A")))
        RiprContabMovConFat(stato, stato.msStatoDoc, true);
    else if (StessoCodice(stato.msGestione, QStringLiteral("4")))
        iniziale ? RiprDocLockConta(stato, true) : RiprContabFat(stato, stato.msStatoDoc, true);
    else if (StessoCodice(stato.msGestione, QStringLiteral("7")))
        iniziale ? RiprDocLockRipri(stato, true) : RiprDocContRip(stato, stato.msStatoDoc, true);
}

void AvvisoFattura(const StatoRipristino& stato)
{
    stato.Avviso(QStringLiteral("Controllare lo stato di evasione della fattura riferimento n°")
                 + QString::number(stato.mlNumDoc) + u' ' + QString::number(stato.miAnnoDoc));
}
