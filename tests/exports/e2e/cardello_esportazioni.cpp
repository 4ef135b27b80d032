// The program with the export dialogs, as the menu launches it, with the hand
// of the user automated for the end-to-end test: once an export dialog is
// open it fills the fields listed in CARDELLO_E2E_CAMPI ("10=31/12/2025;
// 50=/tmp/x.txt"), presses "&Ok", answers every message with its first
// button and closes a dialog that stays open after its run. Every message is
// printed on the standard error.

#include "frame/forms/jobform.h"
#include "frame/startup/eseguicardello.h"
#include "jobs/exports/generico/registrascamofat.h"
#include "jobs/exports/passepartout/registrascamofapass.h"
#include "jobs/exports/pragma/registrascamofapragma.h"
#include "jobs/exports/teamsystem/registrascamofateams.h"
#include "jobs/exports/trasffat/registratrasffat.h"
#include "jobs/exports/vansales/registratentatavendita.h"
#include "jobs/exports/zucchetti/registrazucchetti.h"
#include "tests/support/manoutente.h"

int main(int argc, char** argv)
{
    return EseguiCardello(argc, argv, [] {
        RegistraTrasfFat();
        RegistraScaMoFat();
        RegistraScaMoFaTeamS();
        RegistraScaMoFaPragma();
        RegistraZucchetti();
        RegistraScaMoFaPass();
        RegistraTentataVendita();
        AutomatizzaForm([](const JobForm&) { return true; }, {},
                        [](JobForm& form) {
                            if (form.isVisible()) form.close();
                        });
    });
}
