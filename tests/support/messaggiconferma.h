#pragma once

#include "frame/messages/servizio_messaggi.h"

#include <cstdio>

// The message service of a run started as a process of its own by a test:
// every question is answered with its first button (confirming what the run
// asks) and every text shown goes to the standard error.
class MessaggiConferma : public ServizioMessaggi {
public:
    int MostraMsgCom(const RichiestaMsgCom& richiesta) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(richiesta.psLabel));
        return 1;
    }
    int MostraMsgBox(const QString& testo, int, int, const QString&) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(testo));
        return RispOk;
    }
    QString MostraInputBox(const QString&, const QString&, const QString&) override { return {}; }
    QString MostraSceltaCartella(const QString&) override { return {}; }
};
