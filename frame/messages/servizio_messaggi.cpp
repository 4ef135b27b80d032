#include "frame/messages/servizio_messaggi.h"

#include <QQueue>
#include <QtGlobal>

namespace {

ServizioMessaggi* s_servizio = nullptr;
ServizioMessaggi* s_predefinito = nullptr;
QQueue<QString> s_risposteSenzaSchermo;

}  // namespace

ServizioMessaggi& Messaggi()
{
    // A question asked with nobody to answer it would be lost: the program and
    // every test install a service before any message can be shown.
    ServizioMessaggi* servizio = s_servizio ? s_servizio : s_predefinito;
    if (!servizio) qFatal("Nessun servizio dei messaggi installato: impossibile mostrare il messaggio");
    return *servizio;
}

void ImpostaServizioMessaggi(ServizioMessaggi* servizio)
{
    s_servizio = servizio;
}

void ImpostaServizioPredefinito(ServizioMessaggi* servizio)
{
    s_predefinito = servizio;
}

void AccodaRisposteSenzaSchermo(const QStringList& risposte)
{
    for (const QString& risposta : risposte) s_risposteSenzaSchermo.enqueue(risposta);
}

std::optional<QString> ProssimaRispostaSenzaSchermo()
{
    if (s_risposteSenzaSchermo.isEmpty()) return std::nullopt;
    return s_risposteSenzaSchermo.dequeue();
}
