#pragma once

#include <QString>
#include <cstdint>

// The same arithmetic as the money helpers, written directly on 64-bit
// integers for the benchmark's reference: amounts in ten-thousandths, rates
// and percentages in millionths.
namespace Int64 {

inline bool lontanoDaZero = false;

// VAT of an amount, rounded to `decimali` decimals (nearest, or away from zero).
int64_t CalcolaIva(int64_t importo, double aliquota, int decimali);
// An amount rounded to the nearest multiple of 10^-decimali (halves away from zero).
int64_t Arrotonda(int64_t importo, int decimali);
// A double rounded to `decimali` decimals (halves away from zero).
double ArrotondaDouble(double valore, int decimali);
// The cascade discount of a text, computed in millionths of a percent; false when malformed.
bool ScontoCascata(const QString& sconto, double& risultato);

}  // namespace Int64
