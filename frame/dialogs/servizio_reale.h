#pragma once

#include "frame/messages/servizio_messaggi.h"

// The message service of the program: the real dialogs on screen. The
// system box, as the message dialog, drops the keys pressed in the first
// moment it shows (FiltroTastiAnticipati).
class ServizioMessaggiReale : public ServizioMessaggi {
public:
    int MostraMsgCom(const RichiestaMsgCom& richiesta) override;
    int MostraMsgBox(const QString& testo, int pulsanti, int icona, const QString& titolo) override;
    QString MostraInputBox(const QString& prompt, const QString& titolo, const QString& predefinito) override;
    QString MostraSceltaCartella(const QString& titolo) override;
};
