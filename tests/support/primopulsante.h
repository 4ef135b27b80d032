#pragma once

#include "frame/messages/servizio_messaggi.h"

#include <cstdio>

// The message service of a run started as a process by a test: every
// question gets its first button (or OK) and every text goes to the standard
// error, where the test can read it.
class PrimoPulsante : public ServizioMessaggi {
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
