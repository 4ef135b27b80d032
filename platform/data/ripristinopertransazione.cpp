/*
 * Keeps a per-thread count rather than a flag, so an inner scope's end leaves the outer active.
 */
#include "platform/data/ripristinopertransazione.h"

namespace {

thread_local int t_attivi = 0;

}  // namespace

RipristinoPerTransazione::RipristinoPerTransazione()
{
    ++t_attivi;
}

RipristinoPerTransazione::~RipristinoPerTransazione()
{
    --t_attivi;
}

bool RipristinoPerTransazione::Attivo()
{
    return t_attivi > 0;
}
