// The program with the purge dialogs, as the menu launches it, with the hand
// of the user automated for the end-to-end test: once a purge dialog is open
// it fills the fields listed in CARDELLO_E2E_CAMPI ("110=2025;112=2025;
// OptCanc=0"), presses "&Ok" and answers the questions: "&Ok" to the
// confirmation, "Ignora" to the orphan-row checks. Every message is printed
// on the standard error as the program without screen prints it.

#include "frame/messages/servizio_messaggi.h"
#include "frame/messages/titolo_applicazione.h"
#include "frame/forms/controlli.h"
#include "frame/startup/eseguicardello.h"
#include "jobs/purge/dialogs/frmcancellazione.h"
#include "jobs/purge/registracancellazioni.h"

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
        QStringList pulsanti{r.psCom1};
        if (r.pvCom2) pulsanti << *r.pvCom2;
        if (r.pvCom3) pulsanti << *r.pvCom3;
        const int risposta = pulsanti.size() == 3 ? 3 : 1;
        Stampa(r.pvTitolo.value_or(TitoloApplicazione()), r.psLabel, pulsanti.at(risposta - 1));
        return risposta;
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

void Compila(FrmCancellazione* form)
{
    for (const QString& voce : qEnvironmentVariable("CARDELLO_E2E_CAMPI").split(u';', Qt::SkipEmptyParts)) {
        const QString nome = voce.section(u'=', 0, 0);
        const QString valore = voce.section(u'=', 1);
        if (nome == QLatin1String("OptCanc") || nome.startsWith(QLatin1String("Che"))) {
            const QString controllo = nome == QLatin1String("OptCanc") ? NomeElemento(nome, valore.toInt()) : nome;
            if (auto* pulsante = form->findChild<QAbstractButton*>(controllo)) pulsante->click();
        } else if (auto* casella = Elemento<QLineEdit>(form, QStringLiteral("txt"), nome.toInt())) {
            casella->setText(valore);
        }
    }
}

// Waits for a loaded purge dialog, then works it as the user would.
void Automatizza()
{
    static Utente utente;
    auto* attesa = new QTimer(qApp);
    QObject::connect(attesa, &QTimer::timeout, attesa, [attesa] {
        for (QWidget* finestra : QApplication::topLevelWidgets()) {
            auto* form = qobject_cast<FrmCancellazione*>(finestra);
            if (!form || !form->isVisible() || form->oiLoadOk() != 1) continue;
            attesa->stop();
            ImpostaServizioMessaggi(&utente);
            Compila(form);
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
        RegistraCancellazioni();
        Automatizza();
    });
}
