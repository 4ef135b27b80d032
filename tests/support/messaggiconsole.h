#pragma once

#include "frame/messages/servizio_messaggi.h"

// The message service of a test's helper process: every text shown goes to
// the standard error; the message dialog answers its first button, the
// system box `risposta`.
class MessaggiConsole : public ServizioMessaggi {
public:
    explicit MessaggiConsole(int risposta = RispOk) : m_risposta(risposta) {}
    int MostraMsgCom(const RichiestaMsgCom& richiesta) override;
    int MostraMsgBox(const QString& testo, int pulsanti, int icona, const QString& titolo) override;
    QString MostraInputBox(const QString&, const QString&, const QString&) override { return {}; }
    QString MostraSceltaCartella(const QString&) override { return {}; }

private:
    int m_risposta;
};
