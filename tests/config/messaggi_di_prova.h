/*
 * Replaces the message boxes in tests, so nothing waits for a user and the texts can be checked
 * afterwards.
 */
#pragma once

#include "frame/dialogs/servizio_messaggi.h"

#include <QStringList>

// Records every system message box shown and answers OK.
class MessaggiDiProva : public ServizioMessaggi {
public:
    // The object serves from construction to destruction. The destructor leaves no service
    // installed and does not bring back an earlier one, so instances must not overlap.
    MessaggiDiProva() { ImpostaServizioMessaggi(this); }
    ~MessaggiDiProva() override { ImpostaServizioMessaggi(nullptr); }

    int MostraMsgCom(const RichiestaMsgCom& richiesta) override
    {
        mostrati << richiesta.psLabel;
        return 1;
    }
    int MostraMsgBox(const QString& testo, int pulsanti, int icona, const QString&) override
    {
        mostrati << testo;
        ultimiPulsanti = pulsanti;
        ultimaIcona = icona;
        return RispOk;
    }
    QString MostraInputBox(const QString& prompt, const QString&, const QString&) override
    {
        mostrati << prompt;
        return QString();
    }

    QStringList mostrati;
    int ultimiPulsanti = -1;
    int ultimaIcona = -1;
};
