/*
 * Configures the shared recovery dialog for DDT jobs: it supplies only texts, the list source and
 * two switches, and leaves the step check and the dispatch to the base class.
 */
#include "jobs/recovery/dialogs/frmunlockddt.h"

FrmUnLockDdt::FrmUnLockDdt()
    : FrmUnLock({.caption = QStringLiteral("Ripristino da interruzioni in elaborazione Ddt"),
                 .helpContext = 31400,
                 .avviso = QStringLiteral("Prima di sbloccare un Ddt accertarsi che non sia in uso."),
                 .ok = QStringLiteral("&Elabora DDT"),
                 .titoloAnnuncio = QStringLiteral("Gestioni Ddt Interrotti"),
                 .dialogo = DialogoRipristino::Ddt,
                 .elenco = ElencoDdt,
                 .causaliLotti = true,
                 .chiudeDopoUltimo = true})
{
}
