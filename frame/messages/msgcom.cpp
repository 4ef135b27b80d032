/*
 * Passes dialog requests to whichever service Messaggi() returns at that moment, so a service
 * installed between two calls answers the second; with none installed, Messaggi() stops the
 * program.
 */
#include "frame/messages/msgcom.h"

int msgCom(const RichiestaMsgCom& richiesta)
{
    return Messaggi().MostraMsgCom(richiesta);
}

int MsgBox(const QString& testo, int pulsanti, int icona, const QString& titolo)
{
    return Messaggi().MostraMsgBox(testo, pulsanti, icona, titolo);
}

QString InputBox(const QString& prompt, const QString& titolo, const QString& predefinito)
{
    return Messaggi().MostraInputBox(prompt, titolo, predefinito);
}

QString ScegliCartella(const QString& titolo)
{
    return Messaggi().MostraSceltaCartella(titolo);
}

bool SempreFalso()
{
    return false;
}
