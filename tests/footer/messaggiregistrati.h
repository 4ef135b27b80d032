#pragma once

#include "frame/dialogs/servizio_messaggi.h"

#include <QList>

// Records every message dialog while it lives and answers with its first button.
class MessaggiRegistrati : public ServizioMessaggi {
public:
    MessaggiRegistrati() { ImpostaServizioMessaggi(this); }
    ~MessaggiRegistrati() override { ImpostaServizioMessaggi(nullptr); }
    MessaggiRegistrati(const MessaggiRegistrati&) = delete;
    MessaggiRegistrati& operator=(const MessaggiRegistrati&) = delete;

    int MostraMsgCom(const RichiestaMsgCom& richiesta) override
    {
        mostrati << richiesta;
        return 1;
    }
    int MostraMsgBox(const QString&, int, int, const QString&) override { return RispOk; }
    QString MostraInputBox(const QString&, const QString&, const QString&) override { return QString(); }
    // The folder chooser of the message service, where it has one.
    virtual QString MostraSceltaCartella(const QString&) { return QString(); }

    QList<RichiestaMsgCom> mostrati;
};
