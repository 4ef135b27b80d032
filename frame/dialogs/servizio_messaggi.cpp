/*
 * Gives out the service last set, which is not owned here, or the real dialogs when that is null.
 */
#include "frame/dialogs/servizio_messaggi.h"

#include "frame/dialogs/servizio_reale.h"

namespace {

ServizioMessaggi* s_servizio = nullptr;

}  // namespace

ServizioMessaggi& Messaggi()
{
    static ServizioMessaggiReale reale;
    return s_servizio ? *s_servizio : reale;
}

void ImpostaServizioMessaggi(ServizioMessaggi* servizio)
{
    s_servizio = servizio;
}
