/*
 * Counts the live scopes of each thread, so that nested ones stay active until the outermost ends.
 */
#include "platform/data/ripristinoperistruzione.h"

namespace {

thread_local int t_attivi = 0;

}  // namespace

RipristinoPerIstruzione::RipristinoPerIstruzione()
{
    ++t_attivi;
}

RipristinoPerIstruzione::~RipristinoPerIstruzione()
{
    --t_attivi;
}

bool RipristinoPerIstruzione::Attivo()
{
    return t_attivi > 0;
}
