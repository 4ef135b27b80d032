#pragma once

#include "tools/demogen/anagrafiche.h"
#include "tools/demogen/casuale.h"
#include "tools/demogen/scrittura.h"

// Writes the chart of accounts of a demo company: the general accounts the
// documents post to, a few suppliers, `numeroClienti` customers (some abroad,
// in dollars) and the agents that follow them.
void ScriviContiDemo(Scrittura& s, Casuale& caso, int numeroClienti, int anno, Anagrafiche& anagrafiche);
