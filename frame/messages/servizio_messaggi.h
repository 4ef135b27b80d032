#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Every question and notice of the program goes through one message service.
// In the program it shows the real dialogs; in tests a scripted service
// answers from a queue and records every text shown, so a test asserts the
// exact Italian text and the button pressed.

// Buttons and icons of the system message box (values of the classic
// message-box constants, which the callers compare).
enum PulsantiSistema : int { MbOk = 0, MbOkAnnulla = 1, MbSiNoAnnulla = 3, MbSiNo = 4, MbRiprovaAnnulla = 5 };
enum IconaSistema : int { IconaNessuna = 0, IconaCritica = 16, IconaDomanda = 32, IconaAvviso = 48, IconaInfo = 64 };
enum RispostaSistema : int { RispOk = 1, RispAnnulla = 2, RispRiprova = 4, RispSi = 6, RispNo = 7 };

// One request of the message dialog (the arguments of msgCom).
struct RichiestaMsgCom {
    QString psLabel;
    QString psCom1 = QStringLiteral("&Ok");
    std::optional<QString> pvCom2 = std::nullopt;
    std::optional<QString> pvCom3 = std::nullopt;
    std::optional<QString> pvTitolo = std::nullopt;
    int piLargForm = 80;
    bool pbSuona = false;
    int piLatiForm = 600;
    std::optional<double> pvFontSize = std::nullopt;
    int piComDefault = 1;
    std::optional<double> pvWidthCom = std::nullopt;
    bool pbSempreTxt = false;
};

class ServizioMessaggi {
public:
    virtual ~ServizioMessaggi() = default;
    // The message dialog: the 1-based button pressed; 0 when it was already showing.
    virtual int MostraMsgCom(const RichiestaMsgCom& richiesta) = 0;
    // The system message box: one of RispostaSistema.
    virtual int MostraMsgBox(const QString& testo, int pulsanti, int icona, const QString& titolo) = 0;
    // An input box: the text typed, or an empty text when cancelled.
    virtual QString MostraInputBox(const QString& prompt, const QString& titolo, const QString& predefinito) = 0;
    // The folder chooser: the full path of the chosen folder, or an empty text when cancelled.
    virtual QString MostraSceltaCartella(const QString& titolo) = 0;
};

// The service in use: the one installed (a test's scripted service), else the
// default that the program sets at start-up (the real dialogs, or the
// headless service without a screen). With neither the program stops at
// once rather than lose a question.
ServizioMessaggi& Messaggi();
void ImpostaServizioMessaggi(ServizioMessaggi* servizio);
void ImpostaServizioPredefinito(ServizioMessaggi* servizio);

// Answers given beforehand to a program that runs without a screen (the
// menu's command "rispondi"): the captions of the buttons to press, or the
// texts to type, taken in order by the headless service before it falls back
// on the Esc key. The real dialogs leave them unused.
void AccodaRisposteSenzaSchermo(const QStringList& risposte);
std::optional<QString> ProssimaRispostaSenzaSchermo();
