// The program with the purge dialogs, as the menu launches it, with the hand
// of the user automated for the end-to-end test: once a purge dialog is open
// it fills the fields listed in CARDELLO_E2E_CAMPI ("110=2025;112=2025;
// OptCanc=0"), presses "&Ok" and answers the questions: "&Ok" to the
// confirmation, "Ignora" to the orphan-row checks. Every message is printed
// on the standard error as the program without screen prints it.

#include "frame/startup/eseguicardello.h"
#include "jobs/purge/dialogs/frmcancellazione.h"
#include "jobs/purge/registracancellazioni.h"
#include "tests/support/manoutente.h"

int main(int argc, char** argv)
{
    return EseguiCardello(argc, argv, [] {
        RegistraCancellazioni();
        AutomatizzaForm([](const JobForm& form) { return qobject_cast<const FrmCancellazione*>(&form) != nullptr; },
                        [](const QStringList& pulsanti) { return pulsanti.size() == 3 ? 3 : 1; });
    });
}
