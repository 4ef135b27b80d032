#pragma once

#include "frame/messages/servizio_messaggi.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The message service of the tests. While an instance lives every message of
// the program comes here instead of a window: it is recorded (text, buttons,
// title, what was answered) and answered from a script.
//
// Notices, which offer one answer only (msgCom with one button, the system
// box with "OK" alone), are answered by themselves and need no script.
// Questions take the next scripted answer, which must be of their kind; a
// question without one, or with one of another kind, fails the test with the
// text that was asked, and is answered with its last button (or Annulla, or
// an empty text) so that the code under test ends. Answers left unused when
// the instance goes fail the test too.
//
//     MessaggiScriptati msg;
//     msg.Rispondi(2);                          // "&Annulla" to the next msgCom question
//     ... run the code ...
//     EXPECT_EQ(msg.Ultimo().testo, "Elaborazione terminata");
class MessaggiScriptati : public ServizioMessaggi {
public:
    enum class Tipo { MsgCom, MsgBox, InputBox, SceltaCartella };

    struct Mostrato {
        Tipo tipo = Tipo::MsgCom;
        QString testo;         // message, prompt, or title of the folder chooser
        QStringList pulsanti;  // msgCom: the captions of the buttons shown
        QString titolo;        // window title (msgCom: the application title when none was given)
        QString predefinito;   // input box: the text offered
        int pulsantiSistema = 0;
        int icona = 0;
        RichiestaMsgCom richiesta;  // msgCom: every argument as passed
        QVariant risposta;          // what the program got back
    };

    MessaggiScriptati();
    ~MessaggiScriptati() override;
    MessaggiScriptati(const MessaggiScriptati&) = delete;
    MessaggiScriptati& operator=(const MessaggiScriptati&) = delete;

    // The scripted answers, in the order the questions come.
    MessaggiScriptati& Rispondi(int pulsante);                     // msgCom: 1-based button; 0 = dialog already open
    MessaggiScriptati& RispondiBox(int risposta);                  // system box: RispSi, RispNo, RispAnnulla ...
    MessaggiScriptati& RispondiTesto(const QString& testo);        // input box; empty = Annulla
    MessaggiScriptati& RispondiCartella(const QString& percorso);  // folder chooser; empty = Annulla
    // While set, msgCom behaves as when its dialog is already open: nothing is
    // shown and it answers 0 (recorded all the same).
    void DialogoGiaAperto(bool aperto) { m_giaAperto = aperto; }

    const QList<Mostrato>& Mostrati() const { return m_mostrati; }
    // The texts shown, in order.
    QStringList Testi() const;
    // The last message shown; fails the test when nothing was shown.
    const Mostrato& Ultimo() const;
    int Rimaste() const { return static_cast<int>(m_risposte.size()); }

    int MostraMsgCom(const RichiestaMsgCom& richiesta) override;
    int MostraMsgBox(const QString& testo, int pulsanti, int icona, const QString& titolo) override;
    QString MostraInputBox(const QString& prompt, const QString& titolo, const QString& predefinito) override;
    QString MostraSceltaCartella(const QString& titolo) override;

private:
    struct Risposta {
        Tipo tipo;
        QVariant valore;
    };
    // The next scripted answer for a question of this kind; `ripiego` when there is none.
    QVariant Prossima(Tipo tipo, const QString& testo, const QVariant& ripiego);

    QList<Risposta> m_risposte;
    QList<Mostrato> m_mostrati;
    bool m_giaAperto = false;
};

const char* NomeTipo(MessaggiScriptati::Tipo tipo);
