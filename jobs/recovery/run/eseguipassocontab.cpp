#include "engines/ledger/scdecontabfat.h"
#include "engines/posting/sccontabfat.h"
#include "frame/locks/giornale.h"
#include "jobs/recovery/run/passicontab.h"
#include "jobs/recovery/run/presapasso.h"
#include "jobs/recovery/run/statoripristino.h"

void EseguiPassoContab(StatoRipristino& stato)
{
    const PresaPasso presa(stato);
    if (!presa.Presa()) return;
    if (StessoCodice(stato.msGestione, QStringLiteral("A")))
        RiprContabMovConFat(stato, stato.msStatoDoc, true);
    else if (StessoCodice(stato.msGestione, QStringLiteral("4")))
        StessoCodice(stato.msStatoDoc, FasiContab::Bloccata) ? RiprDocLockConta(stato, true)
                                                             : RiprContabFat(stato, stato.msStatoDoc, true);
    else if (StessoCodice(stato.msGestione, QStringLiteral("7")))
        StessoCodice(stato.msStatoDoc, FasiDeContab::Bloccata) ? RiprDocLockRipri(stato, true)
                                                               : RiprDocContRip(stato, stato.msStatoDoc, true);
}

void AvvisoFattura(const StatoRipristino& stato)
{
    stato.Avviso(QStringLiteral("Controllare lo stato di evasione della fattura riferimento n°")
                 + QString::number(stato.mlNumDoc) + u' ' + QString::number(stato.miAnnoDoc));
}
