#include "app/cardello/lavori.h"

#include "frame/launch/registromaschere.h"
#include "jobs/exports/generico/registrascamofat.h"
#include "jobs/exports/passepartout/registrascamofapass.h"
#include "jobs/exports/pragma/registrascamofapragma.h"
#include "jobs/exports/teamsystem/registrascamofateams.h"
#include "jobs/exports/trasffat/registratrasffat.h"
#include "jobs/exports/vansales/registratentatavendita.h"
#include "jobs/purge/registracancellazioni.h"

// Each job dialog adds its registration here as it is built:
//     RegistraMaschera(QStringLiteral("frmCancFat"), [] { return new FrmCancFat; });
void RegistraLavori()
{
    RegistraCancellazioni();
    RegistraTrasfFat();
    RegistraScaMoFat();
    RegistraTentataVendita();
    RegistraScaMoFaTeamS();
    RegistraScaMoFaPragma();
    RegistraScaMoFaPass();
}
