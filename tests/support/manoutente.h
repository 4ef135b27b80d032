#pragma once

#include "frame/messages/servizio_messaggi.h"

#include <QStringList>
#include <functional>

class JobForm;

// The hand of the user in a program that an end-to-end test runs through the
// stand-in menu. Once a job form that `scelta` accepts is loaded and shown,
// the messages go to a service that prints each one on the standard error
// ("cardello messaggio [title]: text -> answer", line breaks as " | ") and
// answers with the button `risposta` picks (1-based; the first by default);
// the fields listed in CARDELLO_E2E_CAMPI are filled and "&Ok" (comOk) is
// pressed; then `dopo` runs on the form (a dialog that stays open after its
// run is closed there, so that the program ends).
//
// CARDELLO_E2E_CAMPI holds "name=value" pairs separated by ";": a number
// names the text box txt(number) (a one-line or multi-line box); a combo box
// name selects the item of that index; "OptCanc=0" presses the button
// OptCanc(0); any other name presses the button of that name.
using ScegliForm = std::function<bool(const JobForm& form)>;
using ScegliRisposta = std::function<int(const QStringList& pulsanti)>;
using DopoOk = std::function<void(JobForm& form)>;
void AutomatizzaForm(ScegliForm scelta, ScegliRisposta risposta = {}, DopoOk dopo = {});

// The message service of the hand, for a program that needs it apart.
class MessaggiStampati : public ServizioMessaggi {
public:
    explicit MessaggiStampati(ScegliRisposta risposta = {}) : m_risposta(std::move(risposta)) {}
    int MostraMsgCom(const RichiestaMsgCom& richiesta) override;
    int MostraMsgBox(const QString& testo, int pulsanti, int icona, const QString& titolo) override;
    QString MostraInputBox(const QString&, const QString&, const QString&) override { return {}; }
    QString MostraSceltaCartella(const QString&) override { return {}; }

private:
    ScegliRisposta m_risposta;
};
