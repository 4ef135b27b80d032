#include "jobs/recovery/run/eseguipassocontab.h"

#include "frame/locks/giornale.h"
#include "jobs/recovery/run/passicontab.h"

void EseguiPassoContab(PassiContab& passi, StatoPassoContab& stato)
{
    const bool iniziale = StessoCodice(stato.msStatoDoc, QStringLiteral("0"));
    if (StessoCodice(stato.msGestione, QStringLiteral("A")))
        passi.RiprContabMovConFat(stato.msStatoDoc, true);
    else if (StessoCodice(stato.msGestione, QStringLiteral("4")))
        iniziale ? passi.RiprDocLockConta(true) : passi.RiprContabFat(stato.msStatoDoc, true);
    else if (StessoCodice(stato.msGestione, QStringLiteral("7")))
        iniziale ? passi.RiprDocLockRipri(true) : passi.RiprDocContRip(stato.msStatoDoc, true);
}
