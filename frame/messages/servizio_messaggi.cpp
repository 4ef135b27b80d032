#include "frame/messages/servizio_messaggi.h"

#include <QtGlobal>

namespace {

ServizioMessaggi* s_servizio = nullptr;
ServizioMessaggi* s_predefinito = nullptr;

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
