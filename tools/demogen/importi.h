#pragma once

#include "platform/util/currency.h"

#include <QList>
#include <QString>

// Amounts of the demo documents, computed exactly on decimal values and
// rounded half away from zero, as the program's rounding mode "A".

// The amount rounded to `decimali` decimals (0 to 4).
Currency Arrotonda(Currency valore, int decimali);

// Quantity (hundredths) × unit price × each discount of the cascade
// (whole percentages), rounded to `decimali` decimals.
Currency ValoreRiga(int64_t qtaCentesimi, Currency prezzo, const QList<int>& sconti, int decimali);

// The percentage of an amount (VAT: base × rate / 100), rounded.
Currency Percentuale(Currency base, double aliquota, int decimali);

// The taxable part of a VAT-inclusive amount, rounded to the nearest, or
// towards zero when the nearest with its VAT would exceed the amount (as the
// program's price search takes it out of a list with VAT).
Currency Imponibile(Currency lordo, double aliquota, int decimali);

// Conversion of a document-currency amount into euro with a rate of units
// per euro (operator "/"), rounded.
Currency InEuro(Currency valore, double cambio, int decimali);

// The discount cascade as the documents write it: "10+5"; empty for none.
QString TestoSconti(const QList<int>& sconti);
