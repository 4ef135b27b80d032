/*
 * Ties three names to functions that create their dialog; each call makes a new one with new and
 * returns the bare pointer.
 */
#include "jobs/purge/registracancellazioni.h"

#include "frame/launch/registromaschere.h"
#include "jobs/purge/dialogs/frmcancddt.h"
#include "jobs/purge/dialogs/frmcancfat.h"
#include "jobs/purge/dialogs/frmcancfatpass.h"

void RegistraCancellazioni()
{
    RegistraMaschera(QStringLiteral("frmCancFat"), [] { return new FrmCancFat; });
    RegistraMaschera(QStringLiteral("frmCancDdt"), [] { return new FrmCancDdt; });
    RegistraMaschera(QStringLiteral("frmCancFatPass"), [] { return new FrmCancFatPass; });
}
