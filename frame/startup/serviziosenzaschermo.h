#pragma once

#include "frame/messages/servizio_messaggi.h"

#include <QTextStream>

// The message service of a program that runs without a screen (offscreen):
// nobody can answer, so every message is printed on the standard error, one
// line each, and answered as the Esc key would: the only button, the
// cancelling one where there is one (the second of two buttons, "Annulla",
// "No"), the default button of three; an input box is cancelled. Nothing
// unattended is ever confirmed: only an answer that the menu gave beforehand
// (AccodaRisposteSenzaSchermo) presses another button or types a text.
class ServizioSenzaSchermo : public ServizioMessaggi {
public:
    int MostraMsgCom(const RichiestaMsgCom& richiesta) override;
    int MostraMsgBox(const QString& testo, int pulsanti, int icona, const QString& titolo) override;
    QString MostraInputBox(const QString& prompt, const QString& titolo, const QString& predefinito) override;
    QString MostraSceltaCartella(const QString& titolo) override;

private:
    void Stampa(const QString& tipo, const QString& titolo, const QString& testo, const QString& risposta);
};
