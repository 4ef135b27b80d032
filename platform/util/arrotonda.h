#pragma once

#include "platform/util/currency.h"

#include <QString>
#include <cstdint>

// Exact decimal rounding, shared by UtilComuni::ArrotondaValore and the money
// arithmetic of the program. A value is held as an integer count of
// 10^-scala units, so a half is decided on the decimal value and never on the
// noise of a binary double. Overflows raise ErroreRuntime 6, a zero divisor 11.
// The common cases, which fit in 64 bits, are inline; the rest is in arrotonda.cpp.
namespace Arrotonda {

__extension__ typedef __int128 Intero128;

// The mode letters: "A" to the nearest (halves away from zero), "S" up
// (towards +infinity), "I" down (towards -infinity), "T" towards zero.
// VicinoPari (halves to even) is the conversion into a currency value; no
// letter names it.
enum class Modo { Vicino, Su, Giu, VersoZero, VicinoPari };

// The mode of a letter, case ignored; an empty text is "A". "5" rounds to the
// nearest like "A", halves away from zero: it is the mode of charges that are
// not subject to the payment discount. Any other letter raises ErroreRuntime 5.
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
inline Decimale DaDouble(double valore);
inline Decimale DaCurrency(Currency valore)
{
    return Decimale{valore.raw(), 4};
}
inline Decimale DaIntero(long long valore)
{
    return Decimale{valore, 0};
}

// The nearest double; the currency value (four decimals, halves to even).
double ADouble(const Decimale& valore);
Currency ACurrency(const Decimale& valore);

// v × 10^n (n ≥ 0) and a × b, raising an overflow instead of wrapping.
Intero128 PerPotenzaDieci(Intero128 v, int n);
Intero128 Moltiplica(Intero128 a, Intero128 b);

// num ÷ den rounded to a whole number by the mode.
Intero128 DividiArrotondando(Intero128 num, Intero128 den, Modo modo);

// The value rounded to a multiple of passo × 10^esponente; a zero step leaves it as it is.
Decimale ArrotondaMultiplo(const Decimale& valore, const Decimale& passo, int esponente, Modo modo);

namespace Dettaglio {

inline constexpr int64_t Potenze64[19] = {1,
                                          10,
                                          100,
                                          1000,
                                          10000,
                                          100000,
                                          1000000,
                                          10000000,
                                          100000000,
                                          1000000000,
                                          10000000000,
                                          100000000000,
                                          1000000000000,
                                          10000000000000,
                                          100000000000000,
                                          1000000000000000,
                                          10000000000000000,
                                          100000000000000000,
                                          1000000000000000000};

inline bool Sta64(Intero128 v)
{
    return v == static_cast<int64_t>(v);
}

template <typename T>
T Dividi(T num, T den, Modo modo)
{
    const T q = num / den;
    const T r = num % den;
    if (r == 0) return q;
    const T verso = r < 0 ? -1 : 1;
    const T resto = r < 0 ? -r : r;
    switch (modo) {
    case Modo::VersoZero: return q;
    case Modo::Su: return r > 0 ? q + 1 : q;
    case Modo::Giu: return r < 0 ? q - 1 : q;
    case Modo::Vicino: return resto >= den - resto ? q + verso : q;
    case Modo::VicinoPari: {
        const T mancante = den - resto;
        return (resto > mancante || (resto == mancante && q % 2 != 0)) ? q + verso : q;
    }
    }
    return q;
}

inline constexpr double PotenzeDouble[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// num ÷ 10^n rounded by the mode; a constant divisor for each n, far
// cheaper than a division by a divisor known only at run time.
template <int N>
int64_t DividiPerPotenza(int64_t num, Modo modo)
{
    return Dividi<int64_t>(num, Potenze64[N], modo);
}

inline int64_t DividiPerPotenzaDieci(int64_t num, int n, Modo modo)
{
    switch (n) {
    case 0: return num;
    case 1: return DividiPerPotenza<1>(num, modo);
    case 2: return DividiPerPotenza<2>(num, modo);
    case 3: return DividiPerPotenza<3>(num, modo);
    case 4: return DividiPerPotenza<4>(num, modo);
    case 5: return DividiPerPotenza<5>(num, modo);
    case 6: return DividiPerPotenza<6>(num, modo);
    case 7: return DividiPerPotenza<7>(num, modo);
    case 8: return DividiPerPotenza<8>(num, modo);
    case 9: return DividiPerPotenza<9>(num, modo);
    case 10: return DividiPerPotenza<10>(num, modo);
    case 11: return DividiPerPotenza<11>(num, modo);
    case 12: return DividiPerPotenza<12>(num, modo);
    case 13: return DividiPerPotenza<13>(num, modo);
    case 14: return DividiPerPotenza<14>(num, modo);
    case 15: return DividiPerPotenza<15>(num, modo);
    case 16: return DividiPerPotenza<16>(num, modo);
    case 17: return DividiPerPotenza<17>(num, modo);
    default: return DividiPerPotenza<18>(num, modo);
    }
}

Decimale DaDoubleFrazionario(double valore);
Intero128 PerPotenzaDieciLargo(Intero128 v, int n);
double ADoubleLargo(const Decimale& valore);
Currency ACurrencyLargo(const Decimale& valore);
Intero128 MoltiplicaLargo(Intero128 a, Intero128 b);
Intero128 DividiLargo(Intero128 num, Intero128 den, Modo modo);
Modo ModoDaTesto(const QString& lettera);

}  // namespace Dettaglio

inline Modo ModoDaLettera(const QString& lettera)
{
    if (lettera.size() == 1) {
        switch (lettera.front().unicode()) {
        case u'A':
        case u'a':
        case u'5': return Modo::Vicino;
        case u'S':
        case u's': return Modo::Su;
        case u'I':
        case u'i': return Modo::Giu;
        case u'T':
        case u't': return Modo::VersoZero;
        default: break;
        }
    }
    return Dettaglio::ModoDaTesto(lettera);
}

inline Intero128 PerPotenzaDieci(Intero128 v, int n)
{
    int64_t r;
    if (n >= 0 && n <= 18 && Dettaglio::Sta64(v)
        && !__builtin_mul_overflow(static_cast<int64_t>(v), Dettaglio::Potenze64[n], &r)) {
        return r;
    }
    return Dettaglio::PerPotenzaDieciLargo(v, n);
}

inline Intero128 Moltiplica(Intero128 a, Intero128 b)
{
    int64_t r;
    if (Dettaglio::Sta64(a) && Dettaglio::Sta64(b)
        && !__builtin_mul_overflow(static_cast<int64_t>(a), static_cast<int64_t>(b), &r)) {
        return r;
    }
    return Dettaglio::MoltiplicaLargo(a, b);
}

inline Intero128 DividiArrotondando(Intero128 num, Intero128 den, Modo modo)
{
    if (den > 0 && Dettaglio::Sta64(num) && Dettaglio::Sta64(den)) {
        return Dettaglio::Dividi<int64_t>(static_cast<int64_t>(num), static_cast<int64_t>(den), modo);
    }
    return Dettaglio::DividiLargo(num, den, modo);
}

inline Decimale DaDouble(double valore)
{
    // Whole numbers below 2^53 convert exactly.
    if (valore > -9007199254740992.0 && valore < 9007199254740992.0) {
        const auto intero = static_cast<int64_t>(valore);
        if (static_cast<double>(intero) == valore) return Decimale{intero, 0};
    }
    return Dettaglio::DaDoubleFrazionario(valore);
}

inline double ADouble(const Decimale& valore)
{
    // Both operands exact doubles: the quotient is correctly rounded.
    constexpr Intero128 limiteEsatto = static_cast<Intero128>(1) << 53;
    if (valore.scala >= 0 && valore.scala <= 22 && valore.mantissa < limiteEsatto && valore.mantissa > -limiteEsatto) {
        return static_cast<double>(static_cast<int64_t>(valore.mantissa)) / Dettaglio::PotenzeDouble[valore.scala];
    }
    return Dettaglio::ADoubleLargo(valore);
}

inline Currency ACurrency(const Decimale& valore)
{
    if (valore.scala >= 0 && valore.scala <= 4) {
        const Intero128 raw = PerPotenzaDieci(valore.mantissa, 4 - valore.scala);
        if (Dettaglio::Sta64(raw)) return Currency::fromRaw(static_cast<int64_t>(raw));
    }
    return Dettaglio::ACurrencyLargo(valore);
}

[[gnu::always_inline]] inline Decimale ArrotondaMultiplo(const Decimale& valore, const Decimale& passo, int esponente,
                                                         Modo modo)
{
    if (passo.mantissa == 0) return valore;
    const Intero128 unita = passo.mantissa < 0 ? -passo.mantissa : passo.mantissa;
    const int scalaUnita = passo.scala - esponente;
    // A unit of one at the value's own precision or finer leaves it unchanged.
    if (unita == 1 && scalaUnita >= valore.scala) return valore;
    const int scala = valore.scala > scalaUnita ? valore.scala : scalaUnita;
    // Rounding to decimals: a division by a power of ten.
    if (unita == 1 && scala == valore.scala && scala - scalaUnita <= 18 && Dettaglio::Sta64(valore.mantissa)) {
        return Decimale{
            Dettaglio::DividiPerPotenzaDieci(static_cast<int64_t>(valore.mantissa), scala - scalaUnita, modo),
            scalaUnita};
    }
    const Intero128 u = PerPotenzaDieci(unita, scala - scalaUnita);
    const Intero128 multipli = DividiArrotondando(PerPotenzaDieci(valore.mantissa, scala - valore.scala), u, modo);
    return Decimale{Moltiplica(multipli, unita), scalaUnita};
}

}  // namespace Arrotonda
