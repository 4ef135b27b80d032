/*
 * Hands the dispatcher a factory, so the dialog is built only when that runs.
 */
#include "jobs/repricing/registraricalcolo.h"

#include "frame/launch/registromaschere.h"
#include "jobs/repricing/dialogs/frmricalcprezddtfat.h"

void RegistraRicalcoloPrezzi()
{
    RegistraMaschera(QStringLiteral("frmRicalcPrezDdtFat"), [] { return new FrmRicalcPrezDdtFat; });
}
