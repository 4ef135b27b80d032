/*
 * Configures the shared recovery dialog for ledger jobs and overrides both step hooks, so that the
 * check and the run go by ledger codes and not by the document dispatcher.
 */
#include "jobs/recovery/dialogs/frmunlocktra.h"

#include "frame/locks/giornale.h"
#include "jobs/recovery/run/elencocontabilita.h"
#include "jobs/recovery/run/passicontab.h"

FrmUnLockTra::FrmUnLockTra()
    : FrmUnLock({.caption = QStringLiteral("Ripristino da interruzione in contabilizzazione fatture"),
                 .helpContext = 31455,
                 .avviso = QStringLiteral("Prima di sbloccare una fattura accertarsi che non sia in uso."),
                 .ok = QStringLiteral("&Elabora FAttura"),
                 .titoloAnnuncio = QStringLiteral("Gestioni Fatture Interrotti"),
                 .dialogo = DialogoRipristino::Contabilita,
                 .elenco = ElencoContabilita})
{
}

bool FrmUnLockTra::HaPasso(const StatoRipristino& stato) const
{
    // The phase plays no part here. The answer only decides whether comOk_Click may announce the
    // end; Passo is called either way.
    for (const char* gestione : {"A", "4", "7"})
        if (StessoCodice(stato.msGestione, QLatin1String(gestione))) return true;
    return false;
}

void FrmUnLockTra::Passo(StatoRipristino& stato)
{
    EseguiPassoContab(stato);
}
