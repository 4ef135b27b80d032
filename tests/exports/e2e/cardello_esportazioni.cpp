// The program with the export dialogs, as the menu launches it, with the hand
// of the user automated for the end-to-end test: once an export dialog is
// open it fills the fields listed in CARDELLO_E2E_CAMPI ("10=31/12/2025;
// 50=/tmp/x.txt"), presses "&Ok" and answers every message with its first
// button. Every message is printed on the standard error.

#include "frame/forms/controlli.h"
#include "frame/forms/frmesportazione.h"
#include "frame/messages/servizio_messaggi.h"
#include "frame/messages/titolo_applicazione.h"
#include "frame/startup/eseguicardello.h"
#include "jobs/exports/generico/registrascamofat.h"
#include "jobs/exports/pragma/registrascamofapragma.h"
#include "jobs/exports/teamsystem/registrascamofateams.h"
#include "jobs/exports/trasffat/registratrasffat.h"
#include "jobs/exports/zucchetti/registrazucchetti.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>

namespace {

class Utente : public ServizioMessaggi {
public:
    int MostraMsgCom(const RichiestaMsgCom& r) override
    {
        Stampa(r.pvTitolo.value_or(TitoloApplicazione()), r.psLabel, r.psCom1);
        return 1;
    }
    int MostraMsgBox(const QString& testo, int, int, const QString& titolo) override
    {
        Stampa(titolo, testo, QStringLiteral("Ok"));
        return RispOk;
    }
    QString MostraInputBox(const QString&, const QString&, const QString&) override { return {}; }
    QString MostraSceltaCartella(const QString&) override { return {}; }

private:
    static void Stampa(const QString& titolo, QString testo, const QString& risposta)
    {
        testo.replace(QStringLiteral("\r\n"), QStringLiteral(" | "));
        std::fprintf(stderr, "cardello messaggio [%s]: %s -> %s\n", qPrintable(titolo), qPrintable(testo),
                     qPrintable(risposta));
        std::fflush(stderr);
    }
};

void Automatizza()
{
    static Utente utente;
    auto* attesa = new QTimer(qApp);
    QObject::connect(attesa, &QTimer::timeout, attesa, [attesa] {
        for (QWidget* finestra : QApplication::topLevelWidgets()) {
            auto* form = qobject_cast<FrmEsportazione*>(finestra);
            if (!form || !form->isVisible() || form->oiLoadOk() != 1) continue;
            attesa->stop();
            ImpostaServizioMessaggi(&utente);
            for (const QString& voce : qEnvironmentVariable("CARDELLO_E2E_CAMPI").split(u';', Qt::SkipEmptyParts)) {
                if (auto* casella = Elemento<QLineEdit>(form, QStringLiteral("txt"), voce.section(u'=', 0, 0).toInt())) {
                    casella->setText(voce.section(u'=', 1));
                }
            }
            form->findChild<QAbstractButton*>(QStringLiteral("comOk"))->click();
            return;
        }
    });
    attesa->start(50);
}

}  // namespace

int main(int argc, char** argv)
{
    return EseguiCardello(argc, argv, [] {
        RegistraTrasfFat();
        RegistraScaMoFat();
        RegistraScaMoFaTeamS();
        RegistraScaMoFaPragma();
        RegistraZucchetti();
        Automatizza();
    });
}
