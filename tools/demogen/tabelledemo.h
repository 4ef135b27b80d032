#pragma once

#include "tools/demogen/anagrafiche.h"
#include "tools/demogen/scrittura.h"

// Writes the fixed code tables of a demo company (currencies, VAT codes,
// payment terms and types, causals, document types, charges, stamp duty,
// countries, regions, warehouses, transport and e-invoice codes, VAT books,
// code translations) and records in `anagrafiche` what the documents use.
void ScriviTabelleDemo(Scrittura& s, int anno, Anagrafiche& anagrafiche);
