/*
 * Holds the message service the tests install, without owning it, and throws when none is
 * installed.
 */
#include "frame/dialogs/servizio_messaggi.h"

#include <stdexcept>

namespace {
ServizioMessaggi* gServizio = nullptr;
}

ServizioMessaggi& Messaggi()
{
    if (!gServizio) throw std::logic_error("nessun servizio messaggi installato nel test");
    return *gServizio;
}

void ImpostaServizioMessaggi(ServizioMessaggi* servizio)
{
    gServizio = servizio;
}
