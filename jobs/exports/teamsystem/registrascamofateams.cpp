/*
 * Ties the dialog's name to a factory that creates a new dialog on each call.
 */
#include "jobs/exports/teamsystem/registrascamofateams.h"

#include "frame/launch/registromaschere.h"
#include "jobs/exports/teamsystem/dialogs/frmscamofateams.h"

void RegistraScaMoFaTeamS()
{
    RegistraMaschera(QStringLiteral("frmScaMoFaTeamS"), [] { return new FrmScaMoFaTeamS; });
}
