#include "frame/dialogs/servizio_messaggi.h"

// The message service registry, for builds that do not yet have the dialogs
// library: it holds the service a test installs.
namespace {
ServizioMessaggi* gServizio = nullptr;
}

ServizioMessaggi& Messaggi() { return *gServizio; }
void ImpostaServizioMessaggi(ServizioMessaggi* servizio) { gServizio = servizio; }
