#pragma once

#include "platform/util/arrotonda.h"
#include "platform/util/currency.h"

#include <QString>
#include <QVariant>

// Exact arithmetic on decimal values for the money helpers: products and
// sums are exact, a quotient is rounded once to the decimals asked for, so
// that every result is decided on the decimal value and never on the noise of
// a binary double. Overflows raise ErroreRuntime 6, a zero divisor 11.
namespace Esatta {

using Arrotonda::Decimale;
using Arrotonda::Modo;

inline Decimale Da(double valore)
{
    return Arrotonda::DaDouble(valore);
}
inline Decimale Da(Currency valore)
{
    return Arrotonda::DaCurrency(valore);
}
inline Decimale Intero(long long valore)
{
    return Arrotonda::DaIntero(valore);
}

// The value as the caller's type: the nearest double, or a currency value
// (four decimals, halves to even).
template <typename T>
T Come(const Decimale& valore);
template <>
inline double Come<double>(const Decimale& valore)
{
    return Arrotonda::ADouble(valore);
}
template <>
inline Currency Come<Currency>(const Decimale& valore)
{
    return Arrotonda::ACurrency(valore);
}

Decimale SommaLarga(const Decimale& a, const Decimale& b, bool sottrai);

// a + b, or a − b with `sottrai`; the common case stays in 64 bits.
inline Decimale SommaAlgebrica(const Decimale& a, const Decimale& b, bool sottrai)
{
    using namespace Arrotonda::Dettaglio;
    const int scala = a.scala > b.scala ? a.scala : b.scala;
    const int da = scala - a.scala;
    const int db = scala - b.scala;
    int64_t ma, mb, r;
    if (da <= 18 && db <= 18 && Sta64(a.mantissa) && Sta64(b.mantissa)
        && !__builtin_mul_overflow(static_cast<int64_t>(a.mantissa), Potenze64[da], &ma)
        && !__builtin_mul_overflow(static_cast<int64_t>(b.mantissa), Potenze64[db], &mb)
        && !(sottrai ? __builtin_sub_overflow(ma, mb, &r) : __builtin_add_overflow(ma, mb, &r))) {
        return Decimale{r, scala};
    }
    return SommaLarga(a, b, sottrai);
}

inline Decimale Somma(const Decimale& a, const Decimale& b)
{
    return SommaAlgebrica(a, b, false);
}
inline Decimale Differenza(const Decimale& a, const Decimale& b)
{
    return SommaAlgebrica(a, b, true);
}

inline Decimale Prodotto(const Decimale& a, const Decimale& b)
{
    return Decimale{Arrotonda::Moltiplica(a.mantissa, b.mantissa), a.scala + b.scala};
}

// a ÷ 10^n.
inline Decimale DivisoPotenza(Decimale a, int n)
{
    a.scala += n;
    return a;
}

// The value rounded to `decimali` decimals by the mode.
inline Decimale Arrotondato(const Decimale& valore, int decimali, Modo modo)
{
    return Arrotonda::ArrotondaMultiplo(valore, Decimale{1, 0}, -decimali, modo);
}
// num ÷ den rounded to `decimali` decimals by the mode.
Decimale Quoziente(const Decimale& num, const Decimale& den, int decimali, Modo modo);
// -1, 0 or 1.
int Confronta(const Decimale& a, const Decimale& b);
bool Zero(const Decimale& valore);

// A number held by a variant: currency, double, integer, boolean (-1/0) or a
// number text read the Italian way ("12,5", "1.234,5"; "12.5" as a database
// hands decimals over); Null and an empty text are 0. Anything else raises
// ErroreRuntime 13.
Decimale DaVariant(const QVariant& valore);

// The value with a decimal comma and no trailing zeros ("12,5", "-3").
QString TestoVirgola(const Decimale& valore);

}  // namespace Esatta
