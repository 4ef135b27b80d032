#include "jobs/recovery/dialogs/frmunlockddt.h"

#include "jobs/recovery/run/eseguipasso.h"
#include "platform/progress/avanzamento.h"

FrmUnLockDdt::FrmUnLockDdt()
    : FrmUnLock({.caption = QStringLiteral("Ripristino da interruzioni in elaborazione Ddt"),
                 .helpContext = 31400,
                 .avviso = QStringLiteral("Prima di sbloccare un Ddt accertarsi che non sia in uso."),
                 .ok = QStringLiteral("&Elabora DDT"),
                 .titoloAnnuncio = QStringLiteral("Gestioni Ddt Interrotti"),
                 .dialogo = DialogoRipristino::Ddt,
                 .elenco = ElencoDdt,
                 .causaliLotti = true})
{
}

void FrmUnLockDdt::comOk_Click()
{
    Esegui([this] {
        StatoRipristino& stato = Stato();
        EseguiPasso(stato);
        if (stato.miEsitoPasso != 1) {
            Progresso().Chiudi();
            if (CancRecLock()) return;
        }
        Terminata();
    });
}
