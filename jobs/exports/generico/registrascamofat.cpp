/*
 * Ties a form name to a factory that creates a new dialog at each call.
 */
#include "jobs/exports/generico/registrascamofat.h"

#include "frame/launch/registromaschere.h"
#include "jobs/exports/generico/dialogs/frmscamofat.h"

void RegistraScaMoFat()
{
    RegistraMaschera(QStringLiteral("frmScaMoFat"), [] { return new FrmScaMoFat; });
}
