/*
 * Drives a job form without a user: a timer looks through the top-level windows for one the caller
 * accepts, then installs the printing message service, fills the fields named in the environment
 * and presses comOk. From then on, questions put to the message service are answered by the
 * caller's function and echoed on standard error.
 */
#include "tests/support/manoutente.h"

#include "frame/forms/controlli.h"
#include "frame/forms/jobform.h"
#include "frame/messages/titolo_applicazione.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <cstdio>

namespace {

void Stampa(const QString& titolo, QString testo, const QString& risposta)
{
    testo.replace(QStringLiteral("\r\n"), QStringLiteral(" | "));
    std::fprintf(stderr, "cardello messaggio [%s]: %s -> %s\n", qPrintable(titolo), qPrintable(testo),
                 qPrintable(risposta));
    std::fflush(stderr);
}

void Compila(JobForm* form)
{
    // The pairs are applied in the order listed. Only the first "=" splits a pair, so "12=a=b"
    // puts "a=b" in txt(12).
    for (const QString& voce : qEnvironmentVariable("CARDELLO_E2E_CAMPI").split(u';', Qt::SkipEmptyParts)) {
        const QString nome = voce.section(u'=', 0, 0);
        const QString valore = voce.section(u'=', 1);
        bool numero = false;
        const int indice = nome.toInt(&numero);
        if (numero) {
            QWidget* casella = Elemento(form, QStringLiteral("txt"), indice);
            if (auto* riga = qobject_cast<QLineEdit*>(casella)) riga->setText(valore);
            if (auto* testo = qobject_cast<QPlainTextEdit*>(casella)) testo->setPlainText(valore);
        } else if (auto* elenco = form->findChild<QComboBox*>(nome)) {
            // A button name without a value counts as index 0: the array element is tried first,
            // then the plain name.
            elenco->setCurrentIndex(valore.toInt());
        } else if (auto* elemento = form->findChild<QAbstractButton*>(NomeElemento(nome, valore.toInt()))) {
            elemento->click();
        } else if (auto* pulsante = form->findChild<QAbstractButton*>(nome)) {
            pulsante->click();
        }
    }
}

}  // namespace

int MessaggiStampati::MostraMsgCom(const RichiestaMsgCom& r)
{
    QStringList pulsanti{r.psCom1};
    if (r.pvCom2) pulsanti << *r.pvCom2;
    if (r.pvCom3) pulsanti << *r.pvCom3;
    // A choice beyond the buttons is still returned, but printed as empty text.
    const int risposta = m_risposta ? m_risposta(pulsanti) : 1;
    Stampa(r.pvTitolo.value_or(TitoloApplicazione()), r.psLabel, pulsanti.value(risposta - 1));
    return risposta;
}

int MessaggiStampati::MostraMsgBox(const QString& testo, int, int, const QString& titolo)
{
    Stampa(titolo, testo, QStringLiteral("Ok"));
    return RispOk;
}

void AutomatizzaForm(ScegliForm scelta, ScegliRisposta risposta, DopoOk dopo)
{
    // Static, because the message service must outlive this call; a later call replaces it.
    static MessaggiStampati* utente = nullptr;
    delete utente;
    utente = new MessaggiStampati(std::move(risposta));
    auto* attesa = new QTimer(qApp);
    QObject::connect(attesa, &QTimer::timeout, attesa, [attesa, scelta = std::move(scelta), dopo = std::move(dopo)] {
        for (QWidget* finestra : QApplication::topLevelWidgets()) {
            auto* form = qobject_cast<JobForm*>(finestra);
            if (!form || !form->isVisible() || form->oiLoadOk() != 1 || !scelta(*form)) continue;
            // Stopped before any click: a message loop run by the form would otherwise let the
            // timer fire again and press comOk twice. The service goes in before Compila, whose
            // clicks can already raise messages.
            attesa->stop();
            ImpostaServizioMessaggi(utente);
            Compila(form);
            form->findChild<QAbstractButton*>(QStringLiteral("comOk"))->click();
            if (dopo) dopo(*form);
            return;
        }
    });
    attesa->start(50);
}
