#pragma once

#include "tools/demogen/opzioni.h"
#include "tools/demogen/scrittura.h"

// Fills the menu tables of a demo company: the towns and the company
// parameters the program reads at start-up and in its jobs, pointing at the
// company database `opzioni.azienda` (the schema must already be applied).
void ScriviMenuDemo(Scrittura& s, const OpzioniDemo& opzioni, int anno);
