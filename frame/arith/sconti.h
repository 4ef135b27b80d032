#pragma once

#include "platform/util/currency.h"

#include <QVariant>

// Percentage discounts. A rounding flag `arrotonda` non-zero rounds the result
// to `decimali` decimals (to the nearest); 0 keeps eight decimals.

// value − value × percentage ÷ 100 (100 gives 0, a negative percentage raises the value).
Currency ApplicaSconto(Currency valore, double percentuale, int decimali, int arrotonda);
double ApplicaSconto(double valore, double percentuale, int decimali, int arrotonda);

// The value before the discount: value ÷ (100 − percentage) × 100; at 100 % the
// value itself (rounded when asked).
Currency TogliSconto(Currency valore, double percentuale, int decimali, int arrotonda);
double TogliSconto(double valore, double percentuale, int decimali, int arrotonda);

// The decimals of a currency: the second argument, whatever the currency.
int DecimaliMoneta(const QVariant& moneta, int decimali);

// Row-value forms used by the footer and the price recalculation.
Currency ValoreScontato(Currency valore, double percentuale, int arrotonda, int decimali);
double ValoreScontato(double valore, double percentuale, int arrotonda, int decimali);
// quantity × ValoreScontato(...), not rounded again.
Currency ImportoRigaScontato(Currency valoreUnitario, double quantita, double percentuale, int arrotonda, int decimali);
double ImportoRigaScontato(double valoreUnitario, double quantita, double percentuale, int arrotonda, int decimali);
Currency ValoreLordoSconto(Currency valore, double percentuale, int arrotonda, int decimali);
double ValoreLordoSconto(double valore, double percentuale, int arrotonda, int decimali);
// ValoreLordoSconto(row amount ÷ quantity, ...); a zero quantity raises ErroreRuntime 11.
Currency PrezzoLordoDaImporto(Currency importoRiga, double quantita, double percentuale, int arrotonda, int decimali);
double PrezzoLordoDaImporto(double importoRiga, double quantita, double percentuale, int arrotonda, int decimali);
