#pragma once

#include "tools/demogen/anagrafiche.h"
#include "tools/demogen/casuale.h"
#include "tools/demogen/scrittura.h"

// Writes `numero` articles with their prices in the two price lists, the
// level groups of the articles sold in sizes and colours, and a promotion.
// Hardware and food are sold by weight or length too; electronics carry
// serial numbers, food carries lots.
void ScriviArticoliDemo(Scrittura& s, Casuale& caso, int numero, int anno, Anagrafiche& anagrafiche);
