// The program with the recovery dialogs, as the menu launches it, with the
// hand of the user automated for the end-to-end tests: once a recovery
// dialog is open it selects the first row whose phase (column 5) is the
// first of CARDELLO_E2E_FASI ("0,5"), presses comOk, then does the same for
// each further phase of the list, and closes the dialog if it is still open.
// Questions get their first button; every message is printed on the
// standard error as the program without screen prints it.
#include "frame/forms/griglia.h"
#include "frame/startup/eseguicardello.h"
#include "jobs/recovery/dialogs/frmunlock.h"
#include "jobs/recovery/registraripristini.h"
#include "tests/support/manoutente.h"

#include <QAbstractButton>

namespace {

// Makes the first row at phase `fase` the list's current row; false when there is none.
bool Seleziona(const JobForm& form, const QString& fase)
{
    Griglia* lista = form.findChild<Griglia*>(QStringLiteral("griLock"));
    if (!lista) return false;
    for (int riga = lista->RigheFisse(); riga < lista->Righe(); ++riga)
        if (lista->Testo(riga, 5).trimmed() == fase) {
            lista->ImpostaRiga(riga);
            return true;
        }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    return EseguiCardello(argc, argv, [] {
        RegistraRipristini();
        const QStringList fasi = qEnvironmentVariable("CARDELLO_E2E_FASI").split(u',', Qt::SkipEmptyParts);
        AutomatizzaForm(
            [fasi](const JobForm& form) {
                return qobject_cast<const FrmUnLock*>(&form) != nullptr && (fasi.isEmpty() || Seleziona(form, fasi[0]));
            },
            {},
            [fasi](JobForm& form) {
                for (qsizetype i = 1; i < fasi.size() && form.isVisible() && Seleziona(form, fasi[i]); ++i)
                    form.findChild<QAbstractButton*>(QStringLiteral("comOk"))->click();
                if (form.isVisible()) form.close();
            });
    });
}
