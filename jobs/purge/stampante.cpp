/*
 * Makes a new high-resolution printer at each call, owned by the caller.
 */
#include "jobs/purge/stampante.h"

std::unique_ptr<QPrinter> StampantePredefinita()
{
    return std::make_unique<QPrinter>(QPrinter::HighResolution);
}
