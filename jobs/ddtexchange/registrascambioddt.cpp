/*
 * Ties each dialog's form name to a function that creates a new instance whenever it is called.
 */
#include "jobs/ddtexchange/registrascambioddt.h"

#include "frame/launch/registromaschere.h"
#include "jobs/ddtexchange/dialogs/frmcaricddt.h"
#include "jobs/ddtexchange/dialogs/frmscarddt.h"

void RegistraScambioDdt()
{
    RegistraMaschera(QStringLiteral("frmScarDdt"), [] { return new FrmScarDdt; });
    RegistraMaschera(QStringLiteral("frmCaricDDT"), [] { return new FrmCaricDdt; });
}
