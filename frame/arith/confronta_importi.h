#pragma once

#include "platform/util/currency.h"

#include <QVariant>

// Compares two amounts after rounding both to the nearest 10^esponente
// (exponent -8 compares at eight decimals): -1, 0 or 1 as the first is
// smaller, equal or larger.
//
// The variant form keeps the rule for a Null second value (an invalid or null
// variant, as RecDat::ValueNull gives it): 0 when the first value is an
// empty text, 1 otherwise (a Null first value included). Otherwise an empty
// text or a Null counts as 0; a text that is not a number raises ErroreRuntime 13.
int ConfrontaImporti(const QVariant& primo, const QVariant& secondo, int esponente);
int ConfrontaImporti(double primo, double secondo, int esponente);
int ConfrontaImporti(Currency primo, Currency secondo, int esponente);
