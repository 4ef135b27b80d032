/*
 * Configures the shared recovery dialog for invoice jobs; chiudeDopoUltimo keeps its default
 * false, so after the last job the window stays open with the empty look.
 */
#include "jobs/recovery/dialogs/frmunlockfat.h"

FrmUnLockFat::FrmUnLockFat()
    : FrmUnLock({.caption = QStringLiteral("Ripristino da interruzione in elaborazione Fatture "),
                 .helpContext = 31450,
                 .avviso = QStringLiteral("Prima di sbloccare una fattura accertarsi che non sia in uso."),
                 .ok = QStringLiteral("&Elabora FAttura"),
                 .titoloAnnuncio = QStringLiteral("Gestioni Fatture Interrotti"),
                 .dialogo = DialogoRipristino::Fatture,
                 .elenco = ElencoFatture,
                 .causaliLotti = true})
{
}
