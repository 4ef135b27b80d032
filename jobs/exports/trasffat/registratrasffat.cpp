/*
 * Ties the name "frmTrasfFat" to a function that creates a new dialog.
 */
#include "jobs/exports/trasffat/registratrasffat.h"

#include "frame/launch/registromaschere.h"
#include "jobs/exports/trasffat/dialogs/frmtrasffat.h"

void RegistraTrasfFat()
{
    RegistraMaschera(QStringLiteral("frmTrasfFat"), [] { return new FrmTrasfFat; });
}
