#include "app/cardello/lavori.h"

#include "frame/launch/registromaschere.h"
#include "jobs/purge/registracancellazioni.h"
#include "jobs/repricing/registraricalcolo.h"

// Each job dialog adds its registration here as it is built:
//     RegistraMaschera(QStringLiteral("frmCancFat"), [] { return new FrmCancFat; });
void RegistraLavori()
{
    RegistraCancellazioni();
    RegistraRicalcoloPrezzi();
}
