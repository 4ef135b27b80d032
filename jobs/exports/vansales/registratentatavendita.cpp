/*
 * Registers a factory that builds a new van-sales dialog each time it is called.
 */
#include "jobs/exports/vansales/registratentatavendita.h"

#include "frame/launch/registromaschere.h"
#include "jobs/exports/vansales/dialogs/frmscantenven.h"

void RegistraTentataVendita()
{
    RegistraMaschera(QStringLiteral("frmScAnTenVen"), [] { return new FrmScAnTenVen; });
}
