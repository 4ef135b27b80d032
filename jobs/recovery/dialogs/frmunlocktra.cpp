#include "jobs/recovery/dialogs/frmunlocktra.h"

#include "jobs/recovery/run/elencocontabilita.h"
#include "jobs/recovery/run/passicontab.h"
#include "platform/progress/avanzamento.h"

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

void FrmUnLockTra::comOk_Click()
{
    Esegui([this] {
        StatoRipristino& stato = Stato();
        EseguiPassoContab(stato);
        if (stato.miEsitoPasso != 1) {
            MostraLock();
            Progresso().Chiudi();
        }
        Terminata();
    });
}
