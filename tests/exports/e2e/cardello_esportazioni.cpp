// The program with the export dialogs, as the menu launches it, with the hand
// of the user automated for the end-to-end test: once an export dialog is
// open it fills the fields listed in CARDELLO_E2E_CAMPI ("10=31/12/2025;
// 50=/tmp/x.txt"), presses "&Ok" and answers every message with its first
// button. Every message is printed on the standard error.

#include "frame/forms/frmesportazione.h"
#include "frame/startup/eseguicardello.h"
#include "jobs/exports/generico/registrascamofat.h"
#include "jobs/exports/pragma/registrascamofapragma.h"
#include "jobs/exports/teamsystem/registrascamofateams.h"
#include "jobs/exports/trasffat/registratrasffat.h"
#include "tests/support/manoutente.h"

int main(int argc, char** argv)
{
    return EseguiCardello(argc, argv, [] {
        RegistraTrasfFat();
        RegistraScaMoFat();
        RegistraScaMoFaTeamS();
        RegistraScaMoFaPragma();
        AutomatizzaForm([](const JobForm& form) { return qobject_cast<const FrmEsportazione*>(&form) != nullptr; });
    });
}
