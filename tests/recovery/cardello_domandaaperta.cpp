// The program with the recovery dialogs, as the menu launches it, with a
// hand that leaves the recovery's question open: once a recovery dialog is
// open it presses comOk on the list's current row, and the question that
// follows is shown in the real message dialog, where nobody answers it. It
// prints "cardello domanda aperta [title]: text" when the question shows and
// "cardello domanda chiusa [title]: text -> button" if it ever returns. Every
// other message is printed and answered at once, as the program without a
// screen does; a notice of the system box also prints the windows still
// visible when it shows ("cardello finestre visibili: ...", "nessuna" for
// none). With CARDELLO_RISCRITTURA_SOSPESA=<ms> in its environment, every
// rewrite of its presence entry from the question on hangs that long, as on a
// share that no longer answers; with CARDELLO_MACCHINA_SIMULATA=<name> it
// runs as on the machine <name>, so that the others tell its end only from
// its entry; with CARDELLO_SVUOTAMENTO_GUASTO=<ms>, the flush of the company
// file when it stops itself waits that long and fails; with
// CARDELLO_OK_DOPO_FILE=<path>, the hand presses comOk only once that file
// exists; with CARDELLO_FERMA_ALLA_DOMANDA set, the program stops itself
// (SIGSTOP) as soon as the question shows, before it serves anything else,
// and goes on when it is sent SIGCONT.
#include "frame/dialogs/servizio_reale.h"
#include "frame/forms/jobform.h"
#include "frame/messages/servizio_messaggi.h"
#include "frame/messages/titolo_applicazione.h"
#include "frame/startup/eseguicardello.h"
#include "jobs/recovery/registraripristini.h"
#include "platform/data/presenzapropria.h"
#include "platform/data/processopresente.h"
#include "platform/data/ritirapresenze.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <optional>

namespace {

void Stampa(const QString& riga)
{
    QString testo = riga;
    testo.replace(QStringLiteral("\r\n"), QStringLiteral(" | ")).replace(u'\n', QStringLiteral(" | "));
    std::fprintf(stderr, "cardello %s\n", qPrintable(testo));
    std::fflush(stderr);
}

class DomandaAperta : public ServizioMessaggi {
public:
    int MostraMsgCom(const RichiestaMsgCom& r) override
    {
        const QString titolo = r.pvTitolo.value_or(TitoloApplicazione());
        if (!r.pvCom2) {
            Stampa(QStringLiteral("messaggio [%1]: %2 -> %3").arg(titolo, r.psLabel, r.psCom1));
            return 1;
        }
        Stampa(QStringLiteral("domanda aperta [%1]: %2").arg(titolo, r.psLabel));
        if (const int sospesa = qEnvironmentVariableIntValue("CARDELLO_RISCRITTURA_SOSPESA"); sospesa > 0)
            m_sospesa.emplace(sospesa);
        if (qEnvironmentVariableIsSet("CARDELLO_FERMA_ALLA_DOMANDA")) std::raise(SIGSTOP);
        const int risposta = m_reale.MostraMsgCom(r);
        Stampa(QStringLiteral("domanda chiusa [%1]: %2 -> %3").arg(titolo, r.psLabel).arg(risposta));
        return risposta;
    }
    int MostraMsgBox(const QString& testo, int, int, const QString& titolo) override
    {
        QStringList visibili;
        for (const QWidget* finestra : QApplication::topLevelWidgets())
            if (finestra->isVisible())
                visibili << (finestra->objectName().isEmpty() ? QString::fromLatin1(finestra->metaObject()->className())
                                                              : finestra->objectName());
        Stampa(QStringLiteral("finestre visibili: %1")
                   .arg(visibili.isEmpty() ? QStringLiteral("nessuna") : visibili.join(QStringLiteral(", "))));
        Stampa(QStringLiteral("messaggio [%1]: %2 -> Ok").arg(titolo, testo));
        return RispOk;
    }
    QString MostraInputBox(const QString&, const QString&, const QString&) override { return {}; }
    QString MostraSceltaCartella(const QString&) override { return {}; }

private:
    ServizioMessaggiReale m_reale;
    std::optional<RiscritturaPresenzaSospesa> m_sospesa;
};

}  // namespace

int main(int argc, char** argv)
{
    std::optional<MacchinaSimulata> macchina;
    if (const QString nome = qEnvironmentVariable("CARDELLO_MACCHINA_SIMULATA"); !nome.isEmpty())
        macchina.emplace(nome);
    std::optional<SvuotamentoGuasto> svuotamento;
    if (qEnvironmentVariableIsSet("CARDELLO_SVUOTAMENTO_GUASTO"))
        svuotamento.emplace(qEnvironmentVariableIntValue("CARDELLO_SVUOTAMENTO_GUASTO"));
    return EseguiCardello(argc, argv, [] {
        RegistraRipristini();
        static DomandaAperta utente;
        auto* attesa = new QTimer(qApp);
        QObject::connect(attesa, &QTimer::timeout, attesa, [attesa] {
            const QString via = qEnvironmentVariable("CARDELLO_OK_DOPO_FILE");
            if (!via.isEmpty() && !QFile::exists(via)) return;
            for (QWidget* finestra : QApplication::topLevelWidgets()) {
                auto* form = qobject_cast<JobForm*>(finestra);
                if (!form || !form->isVisible() || form->oiLoadOk() != 1) continue;
                attesa->stop();
                ImpostaServizioMessaggi(&utente);
                form->findChild<QAbstractButton*>(QStringLiteral("comOk"))->click();
                return;
            }
        });
        attesa->start(50);
    });
}
