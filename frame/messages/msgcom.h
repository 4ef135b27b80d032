#pragma once

#include "frame/messages/servizio_messaggi.h"
#include "frame/messages/titolo_applicazione.h"

#include <QString>

// The program's questions and notices, all through the message service
// (Messaggi()), so that tests can script the answers.

// Whether the jobs' notices sound (pbSuona); never set: job dialogs stay silent.
inline bool gbSuona = false;

// The message dialog: the 1-based button pressed; 0 when it was already showing.
// msgCom({.psLabel = "Confermi?", .psCom1 = "&Esegui", .pvCom2 = "&Annulla", .pvFontSize = 12})
int msgCom(const RichiestaMsgCom& richiesta);
// The system message box: one of RispostaSistema.
int MsgBox(const QString& testo, int pulsanti = MbOk, int icona = IconaNessuna,
           const QString& titolo = TitoloApplicazione());
// An input box: the text typed, or an empty text when cancelled.
QString InputBox(const QString& prompt, const QString& titolo = TitoloApplicazione(),
                 const QString& predefinito = QString());
// The folder chooser: the full path of the chosen folder, empty when cancelled.
QString ScegliCartella(const QString& titolo);
// Always false (the AGO Infinity export asks it whether to end a record's line).
bool SempreFalso();
