#pragma once

#include "platform/util/currency.h"

#include <QString>

// VAT arithmetic. Rates are percentages; `decimali` is the number of decimals
// kept (2 for euro amounts, 0 for lire). Products and quotients are computed
// exactly on the decimal values and rounded once.

// amount × rate ÷ 100 rounded to the decimals: to the nearest, or away from
// zero when gsArrotIvaEuro is "S" or the decimals are fewer than 2.
Currency CalcolaIva(Currency importo, double aliquota, int decimali);
double CalcolaIva(double importo, double aliquota, int decimali);

// The amount rounded with `modo` plus its VAT; a zero rate returns the amount unchanged.
Currency AggiungiIva(Currency importo, double aliquota, int decimali, const QString& modo);
double AggiungiIva(double importo, double aliquota, int decimali, const QString& modo);

// The taxable part of a VAT-inclusive amount; a zero rate returns the amount
// unchanged. It never comes out so large that it plus its VAT exceeds the amount.
Currency ScorporaIva(Currency importo, double aliquota, int decimali);
double ScorporaIva(double importo, double aliquota, int decimali);
