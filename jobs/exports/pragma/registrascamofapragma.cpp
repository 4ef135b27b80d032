/*
 * Ties the form name to a function that creates a new dialog per call.
 */
#include "jobs/exports/pragma/registrascamofapragma.h"

#include "frame/launch/registromaschere.h"
#include "jobs/exports/pragma/dialogs/frmscamofapragma.h"

void RegistraScaMoFaPragma()
{
    RegistraMaschera(QStringLiteral("frmScaMoFaPragma"), [] { return new FrmScaMoFaPragma; });
}
