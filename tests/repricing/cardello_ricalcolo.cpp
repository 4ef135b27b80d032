// The program with the price recalculation dialog, as the menu launches it,
// with the hand of the user automated for the end-to-end test: once the
// dialog is open it ticks the boxes and fills the fields listed in
// CARDELLO_E2E_CAMPI ("CheDdt=1;CheFatture=1;205=2025"), presses "&Ok",
// answers "&Sì" to the confirmation and closes the dialog when the run has
// ended. Every message is printed on the standard error.

#include "frame/forms/controlli.h"
#include "frame/messages/servizio_messaggi.h"
#include "frame/messages/titolo_applicazione.h"
#include "frame/startup/eseguicardello.h"
#include "jobs/repricing/frmricalcprezddtfat.h"
#include "jobs/repricing/registraricalcolo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>

namespace {

class Utente : public ServizioMessaggi {
public:
    int MostraMsgCom(const RichiestaMsgCom& r) override
    {
        QString testo = r.psLabel;
        testo.replace(QStringLiteral("\r\n"), QStringLiteral(" | "));
        std::fprintf(stderr, "cardello messaggio [%s]: %s -> %s\n", qPrintable(r.pvTitolo.value_or(TitoloApplicazione())),
                     qPrintable(testo), qPrintable(r.psCom1));
        std::fflush(stderr);
        return 1;
    }
    int MostraMsgBox(const QString& testo, int, int, const QString& titolo) override
    {
        std::fprintf(stderr, "cardello messaggio [%s]: %s -> Ok\n", qPrintable(titolo), qPrintable(testo));
        std::fflush(stderr);
        return RispOk;
    }
    QString MostraInputBox(const QString&, const QString&, const QString&) override { return {}; }
    QString MostraSceltaCartella(const QString&) override { return {}; }
};

void Automatizza()
{
    static Utente utente;
    auto* attesa = new QTimer(qApp);
    QObject::connect(attesa, &QTimer::timeout, attesa, [attesa] {
        for (QWidget* finestra : QApplication::topLevelWidgets()) {
            auto* form = qobject_cast<FrmRicalcPrezDdtFat*>(finestra);
            if (!form || !form->isVisible() || form->oiLoadOk() != 1) continue;
            attesa->stop();
            ImpostaServizioMessaggi(&utente);
            for (const QString& voce : qEnvironmentVariable("CARDELLO_E2E_CAMPI").split(u';', Qt::SkipEmptyParts)) {
                const QString nome = voce.section(u'=', 0, 0);
                const QString valore = voce.section(u'=', 1);
                if (auto* spunta = form->findChild<QCheckBox*>(nome))
                    spunta->setChecked(valore == QLatin1String("1"));
                else if (auto* casella = Elemento<QLineEdit>(form, QStringLiteral("txt"), nome.toInt()))
                    casella->setText(valore);
            }
            form->findChild<QAbstractButton*>(QStringLiteral("comOk"))->click();
            form->findChild<QAbstractButton*>(QStringLiteral("ComAnnulla"))->click();
            return;
        }
    });
    attesa->start(50);
}

}  // namespace

int main(int argc, char** argv)
{
    return EseguiCardello(argc, argv, [] {
        RegistraRicalcoloPrezzi();
        Automatizza();
    });
}
