/*
 * Ties three dialog names to functions that create the dialog when called, so registering builds
 * no window; the names are those NomeForm returns.
 */
#include "jobs/recovery/registraripristini.h"

#include "frame/launch/registromaschere.h"
#include "jobs/recovery/dialogs/frmunlockddt.h"
#include "jobs/recovery/dialogs/frmunlockfat.h"
#include "jobs/recovery/dialogs/frmunlocktra.h"

void RegistraRipristini()
{
    RegistraMaschera(QStringLiteral("frmUnLockFat"), [] { return new FrmUnLockFat; });
    RegistraMaschera(QStringLiteral("frmUnLockDdt"), [] { return new FrmUnLockDdt; });
    RegistraMaschera(QStringLiteral("frmUnLockTra"), [] { return new FrmUnLockTra; });
}
