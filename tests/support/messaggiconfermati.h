#pragma once

#include "frame/messages/servizio_messaggi.h"

// The message service of the programs that the tests and benchmarks run
// unattended: every question gets its first button (the system box "OK"),
// and every text shown goes to the standard error.
class MessaggiConfermati : public ServizioMessaggi {
public:
    int MostraMsgCom(const RichiestaMsgCom& richiesta) override;
    int MostraMsgBox(const QString& testo, int pulsanti, int icona, const QString& titolo) override;
    QString MostraInputBox(const QString&, const QString&, const QString&) override { return {}; }
    QString MostraSceltaCartella(const QString&) override { return {}; }
};
