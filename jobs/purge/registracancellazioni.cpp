#include "jobs/purge/registracancellazioni.h"

#include "frame/launch/registromaschere.h"
#include "jobs/purge/frmcancddt.h"
#include "jobs/purge/frmcancfat.h"
#include "jobs/purge/frmcancfatpass.h"

void RegistraCancellazioni()
{
    RegistraMaschera(QStringLiteral("frmCancFat"), [] { return new FrmCancFat; });
    RegistraMaschera(QStringLiteral("frmCancDdt"), [] { return new FrmCancDdt; });
    RegistraMaschera(QStringLiteral("frmCancFatPass"), [] { return new FrmCancFatPass; });
}
