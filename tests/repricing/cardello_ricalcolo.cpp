// The program with the price recalculation dialog, as the menu launches it,
// with the hand of the user automated for the end-to-end test: once the
// dialog is open it fills the fields listed in CARDELLO_E2E_CAMPI
// ("CheDdt=1;CheFatture=1;205=2025": a box name presses that box, ticking
// it), presses "&Ok", answers "&Sì" to the confirmation and closes the
// dialog when the run has ended. Every message is printed on the standard
// error.

#include "frame/startup/eseguicardello.h"
#include "jobs/repricing/dialogs/frmricalcprezddtfat.h"
#include "jobs/repricing/registraricalcolo.h"
#include "tests/support/manoutente.h"

#include <QAbstractButton>

int main(int argc, char** argv)
{
    return EseguiCardello(argc, argv, [] {
        RegistraRicalcoloPrezzi();
        AutomatizzaForm([](const JobForm& form) { return qobject_cast<const FrmRicalcPrezDdtFat*>(&form) != nullptr; },
                        {},
                        [](JobForm& form) { form.findChild<QAbstractButton*>(QStringLiteral("ComAnnulla"))->click(); });
    });
}
