/*
 * Asks the user through modal dialogs and turns each outcome into the value the caller expects.
 * The system box is put together from two lookups, one from the button-set code to captions, roles
 * and answers, the other from the icon code to Qt's icon. The message dialog is handed on whole to
 * FrmMsgCom. Nothing is kept here between one call and the next.
 */
#include "frame/dialogs/servizio_reale.h"

#include "frame/dialogs/filtrotastianticipati.h"
#include "frame/dialogs/frmmsgcom.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

namespace {

struct PulsanteBox {
    QMessageBox::ButtonRole ruolo;
    const char* testo;
    int risposta;
};

// An unknown set code falls back to a lone OK, so a box always has a button to close it.
QList<PulsanteBox> Pulsanti(int pulsanti)
{
    const PulsanteBox ok{QMessageBox::AcceptRole, "OK", RispOk};
    const PulsanteBox annulla{QMessageBox::RejectRole, "Annulla", RispAnnulla};
    const PulsanteBox si{QMessageBox::YesRole, "Sì", RispSi};
    const PulsanteBox no{QMessageBox::NoRole, "No", RispNo};
    const PulsanteBox riprova{QMessageBox::AcceptRole, "Riprova", RispRiprova};
    switch (pulsanti) {
    case MbOkAnnulla: return {ok, annulla};
    case MbSiNoAnnulla: return {si, no, annulla};
    case MbSiNo: return {si, no};
    case MbRiprovaAnnulla: return {riprova, annulla};
    default: return {ok};
    }
}

QMessageBox::Icon Icona(int icona)
{
    switch (icona) {
    case IconaCritica: return QMessageBox::Critical;
    case IconaDomanda: return QMessageBox::Question;
    case IconaAvviso: return QMessageBox::Warning;
    case IconaInfo: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

}  // namespace

int ServizioMessaggiReale::MostraMsgCom(const RichiestaMsgCom& richiesta)
{
    return FrmMsgCom::msgCom(richiesta);
}

int ServizioMessaggiReale::MostraMsgBox(const QString& testo, int pulsanti, int icona, const QString& titolo)
{
    QMessageBox box(Icona(icona), titolo, testo);
    new FiltroTastiAnticipati(&box);
    // Ties each button to its answer, since exec() does not give back these codes when the buttons
    // are custom ones.
    QHash<QAbstractButton*, int> risposte;
    const QList<PulsanteBox> elenco = Pulsanti(pulsanti);
    for (const PulsanteBox& p : elenco) {
        risposte.insert(box.addButton(QString::fromUtf8(p.testo), p.ruolo), p.risposta);
    }
    box.exec();
    const int risposta = risposte.value(box.clickedButton(), 0);
    if (risposta != 0) return risposta;
    // Reached when no listed button was recorded: a lone button answers for itself, so an OK box
    // gives RispOk, while a box with several gives RispAnnulla, even a Yes/No box that shows no
    // such button.
    return elenco.size() == 1 ? elenco.first().risposta : RispAnnulla;
}

QString ServizioMessaggiReale::MostraInputBox(const QString& prompt, const QString& titolo, const QString& predefinito)
{
    QInputDialog dialogo;
    dialogo.setWindowTitle(titolo);
    dialogo.setLabelText(prompt);
    dialogo.setTextValue(predefinito);
    dialogo.setOkButtonText(QStringLiteral("OK"));
    dialogo.setCancelButtonText(QStringLiteral("Annulla"));
    // Testing the result with isEmpty() does not tell a cancelled box from one confirmed blank.
    return dialogo.exec() == QDialog::Accepted ? dialogo.textValue() : QString();
}

QString ServizioMessaggiReale::MostraSceltaCartella(const QString& titolo)
{
    // The desktop is only the starting folder; a cancelled choice comes back as a null string.
    return QFileDialog::getExistingDirectory(nullptr, titolo,
                                             QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}
