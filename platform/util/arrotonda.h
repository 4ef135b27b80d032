#pragma once

#include "platform/util/currency.h"

#include <QString>

// Exact decimal rounding, shared by UtilComuni::ArrotondaValore and the money
// arithmetic of the program. A value is held as an integer count of
// 10^-scala units, so a half is decided on the decimal value and never on the
// noise of a binary double. Overflows raise ErroreRuntime 6, a zero divisor 11.
namespace Arrotonda {

__extension__ typedef __int128 Intero128;

// The mode letters: "A" to the nearest (halves away from zero), "S" up
// (towards +infinity), "I" down (towards -infinity), "T" towards zero.
// VicinoPari (halves to even) is the conversion into a currency value; no
// letter names it.
enum class Modo { Vicino, Su, Giu, VersoZero, VicinoPari };

// The mode of a letter, case ignored; an empty text is "A". Any other letter
// raises ErroreRuntime 5.
Modo ModoDaLettera(const QString& lettera);

// mantissa × 10^-scala; scala may be negative (whole tens, hundreds ...).
struct Decimale {
    Intero128 mantissa = 0;
    int scala = 0;
};

// The decimal a double stands for: its exact value when that has at most 10
// decimals (2.5, 0.125); otherwise its decimal form to 10 decimals, as
// "%.10f" writes it, and to no more than 15 significant digits, so that the
// binary noise is cleaned from large values too (2.675, stored as
// 2.67499999..., is 2.675; 1234567.885 is 1234567.885).
Decimale DaDouble(double valore);
Decimale DaCurrency(Currency valore);
Decimale DaIntero(long long valore);

// The nearest double; the currency value (four decimals, halves to even).
double ADouble(const Decimale& valore);
Currency ACurrency(const Decimale& valore);

// num ÷ den rounded to a whole number by the mode.
Intero128 DividiArrotondando(Intero128 num, Intero128 den, Modo modo);

// The value rounded to a multiple of passo × 10^esponente; a zero step leaves it as it is.
Decimale ArrotondaMultiplo(const Decimale& valore, const Decimale& passo, int esponente, Modo modo);

}  // namespace Arrotonda
