/*
 * Registers a factory that makes a new export dialog at each call.
 */
#include "jobs/exports/passepartout/registrascamofapass.h"

#include "frame/launch/registromaschere.h"
#include "jobs/exports/passepartout/dialogs/frmscamofapass.h"

void RegistraScaMoFaPass()
{
    RegistraMaschera(QStringLiteral("frmScaMoFaPass"), [] { return new FrmScaMoFaPass; });
}
