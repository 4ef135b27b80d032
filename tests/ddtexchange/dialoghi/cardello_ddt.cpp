// The program with the DDT exchange dialogs, as the menu launches it, with
// the hand of the user automated for the end-to-end test: once the export or
// the import dialog is open it fills the fields listed in CARDELLO_E2E_CAMPI
// ("20=31/12/2025;30=/tmp/x.Ddt" for the export, "10=/tmp/x.Ddt" for the
// import), presses "&Ok", answers every message with its first button and
// closes the dialog. Every message is printed on the standard error.

#include "frame/startup/eseguicardello.h"
#include "jobs/ddtexchange/dialogs/frmcaricddt.h"
#include "jobs/ddtexchange/dialogs/frmscarddt.h"
#include "jobs/ddtexchange/registrascambioddt.h"
#include "tests/support/manoutente.h"

int main(int argc, char** argv)
{
    return EseguiCardello(argc, argv, [] {
        RegistraScambioDdt();
        AutomatizzaForm(
            [](const JobForm& form) {
                return qobject_cast<const FrmScarDdt*>(&form) != nullptr
                       || qobject_cast<const FrmCaricDdt*>(&form) != nullptr;
            },
            {}, [](JobForm& form) { form.close(); });
    });
}
