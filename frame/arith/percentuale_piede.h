#pragma once

#include "platform/util/currency.h"

// The withholding tax of a document footer. A percentage below 100 is a plain
// percentage of the amount. From 100 up it is encoded: the integer part is
// the rate times 100 and the four digits after the point the share of the
// amount that is taxed (2000.5 is 20 % of half the amount; no share means
// the whole amount; 100 is 1 %).

// The withholding (not rounded). For an encoded percentage `importo` is
// replaced by its taxed share, rounded to `decimali` decimals.
double PercentualePiede(Currency& importo, double percentuale, int decimali);

// Splits an encoded percentage into the rate and the share of the amount (in percent).
void ScomponiPercentuale(double percentuale, double& aliquota, double& quota);
