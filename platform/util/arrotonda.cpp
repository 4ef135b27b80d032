#include "platform/util/arrotonda.h"

#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace Arrotonda {

namespace {

constexpr int MaxPotenza = 38;

constexpr std::array<Intero128, MaxPotenza + 1> Potenze = [] {
    std::array<Intero128, MaxPotenza + 1> p{};
    p[0] = 1;
    for (int i = 1; i <= MaxPotenza; ++i) p[i] = p[i - 1] * 10;
    return p;
}();

[[noreturn]] void Overflow()
{
    throw ErroreRuntime(6, QStringLiteral("Overflow"));
}

using Dettaglio::PotenzeDouble;
using Dettaglio::Sta64;

// Trailing decimal zeros removed while the scale stays non-negative.
Decimale Normalizzato(Decimale d)
{
    if (d.mantissa == 0) return Decimale{0, 0};
    while (d.scala > 0 && d.mantissa % 10 == 0) {
        d.mantissa /= 10;
        --d.scala;
    }
    return d;
}

QByteArray TestoIntero(Intero128 v)
{
    const bool negativo = v < 0;
    QByteArray cifre;
    do {
        const int c = static_cast<int>(v % 10);
        cifre.prepend(static_cast<char>('0' + (c < 0 ? -c : c)));
        v /= 10;
    } while (v != 0);
    if (negativo) cifre.prepend('-');
    return cifre;
}

// The integer m × 2^e of a finite double, m odd (or 0).
void Binario(double valore, int64_t& m, int& e)
{
    const uint64_t bit = std::bit_cast<uint64_t>(valore);
    const int esponente = static_cast<int>((bit >> 52) & 0x7ff);
    if (esponente == 0x7ff) Overflow();
    uint64_t mantissa = bit & ((uint64_t(1) << 52) - 1);
    if (esponente == 0) {
        e = -1074;
    } else {
        mantissa |= uint64_t(1) << 52;
        e = esponente - 1075;
    }
    if (mantissa == 0) {
        m = 0;
        e = 0;
        return;
    }
    const int zeri = std::countr_zero(mantissa);
    mantissa >>= zeri;
    e += zeri;
    m = (bit >> 63) ? -static_cast<int64_t>(mantissa) : static_cast<int64_t>(mantissa);
}

// The decimals to which an inexact binary fraction is written: 10, but no
// more than 15 significant digits in all.
int DecimaliSignificativi(double valore)
{
    const double assoluto = std::abs(valore);
    if (assoluto < 1e5) return 10;
    int cifreIntere = 6;
    while (cifreIntere < 16 && assoluto >= PotenzeDouble[cifreIntere]) ++cifreIntere;
    return std::max(1, 15 - cifreIntere);
}

// The rounding of a double to `decimali` decimals (0 to 22) decided in
// floating point; false when it cannot be. The decimal DaDouble reads from
// the double differs from it by at most half a unit of its last decimal, and
// the scaled product from the exact one by at most half a unit in its last
// place: when the scaled double lies clearly away from every boundary of the
// mode (a half for "A", a whole number for the others), that decimal lies on
// the same side and rounds to the same whole number, from which ADouble makes
// the value just as the exact path does.
bool ArrotondaInVirgolaMobile(double valore, int decimali, Modo modo, double& risultato)
{
    const double scalato = valore * PotenzeDouble[decimali];
    // Also false for infinities and NaN.
    if (!(std::abs(scalato) < 0x1p52)) return false;
    const int cifreLette = DecimaliSignificativi(valore);
    if (decimali >= cifreLette) return false;
    // Both bounds doubled, for the rounding of this very computation.
    const double scarto = std::abs(scalato) * 0x1p-52 + 1.0 / PotenzeDouble[cifreLette - decimali];
    if (!(scarto < 0.25)) return false;
    const double intero = std::floor(scalato);
    const double frazione = scalato - intero;
    double arrotondato;
    if (modo == Modo::Vicino) {
        if (std::abs(frazione - 0.5) <= scarto) return false;
        arrotondato = frazione > 0.5 ? intero + 1 : intero;
    } else {
        if (frazione <= scarto || frazione >= 1 - scarto) return false;
        switch (modo) {
        case Modo::Su: arrotondato = intero + 1; break;
        case Modo::Giu: arrotondato = intero; break;
        case Modo::VersoZero: arrotondato = intero >= 0 ? intero : intero + 1; break;
        default: return false;
        }
    }
    risultato = ADouble(Decimale{static_cast<int64_t>(arrotondato), decimali});
    return true;
}

}  // namespace

namespace Dettaglio {

Intero128 PerPotenzaDieciLargo(Intero128 v, int n)
{
    if (v == 0 || n == 0) return v;
    Intero128 r;
    if (n < 0 || n > MaxPotenza || __builtin_mul_overflow(v, Potenze[n], &r)) Overflow();
    return r;
}

Intero128 MoltiplicaLargo(Intero128 a, Intero128 b)
{
    Intero128 r;
    if (__builtin_mul_overflow(a, b, &r)) Overflow();
    return r;
}

Intero128 DividiLargo(Intero128 num, Intero128 den, Modo modo)
{
    if (den == 0) throw ErroreRuntime(11, QStringLiteral("Divisione per zero"));
    if (den < 0) {
        num = -num;
        den = -den;
    }
    if (Sta64(num) && Sta64(den)) return Dividi<int64_t>(static_cast<int64_t>(num), static_cast<int64_t>(den), modo);
    return Dividi<Intero128>(num, den, modo);
}

Modo ModoDaTesto(const QString& lettera)
{
    const QString pulita = lettera.trimmed();
    if (pulita.isEmpty()) return Modo::Vicino;
    if (pulita.size() == 1 && pulita != lettera) return ModoDaLettera(pulita);
    throw ErroreRuntime(5, QStringLiteral("Tipo di arrotondamento non valido: \"%1\"").arg(lettera));
}

Decimale DaDoubleFrazionario(double valore)
{
    int64_t m = 0;
    int e = 0;
    Binario(valore, m, e);
    if (e >= 0) {
        if (e > 70) Overflow();
        return Decimale{static_cast<Intero128>(m) << e, 0};
    }
    const int spostamento = -e;
    if (spostamento <= 10) {
        // m / 2^k = m × 5^k / 10^k: exact with k decimals.
        Intero128 cinque = 1;
        for (int i = 0; i < spostamento; ++i) cinque *= 5;
        return Decimale{m * cinque, spostamento};
    }
    if (spostamento > 100) return Decimale{};
    // Round m × 10^decimali / 2^k to an integer, halves to even, as printf does.
    const int decimali = DecimaliSignificativi(valore);
    Intero128 num = static_cast<Intero128>(m < 0 ? -m : m) * Potenze[decimali];
    Intero128 q = num >> spostamento;
    const Intero128 r = num - (q << spostamento);
    const Intero128 meta = static_cast<Intero128>(1) << (spostamento - 1);
    if (r > meta || (r == meta && (q & 1) != 0)) ++q;
    return Decimale{m < 0 ? -q : q, decimali};
}

double ADoubleLargo(const Decimale& valore)
{
    const Decimale d = Normalizzato(valore);
    if (d.scala <= 0) return static_cast<double>(PerPotenzaDieci(d.mantissa, -d.scala));
    if (d.scala <= 22 && Sta64(d.mantissa) && d.mantissa < (int64_t(1) << 53) && d.mantissa > -(int64_t(1) << 53)) {
        return static_cast<double>(static_cast<int64_t>(d.mantissa)) / PotenzeDouble[d.scala];
    }
    const QByteArray testo = TestoIntero(d.mantissa) + "e-" + QByteArray::number(d.scala);
    return std::strtod(testo.constData(), nullptr);
}

Currency ACurrencyLargo(const Decimale& valore)
{
    Intero128 raw;
    if (valore.scala <= 4) {
        raw = PerPotenzaDieci(valore.mantissa, 4 - valore.scala);
    } else if (valore.scala - 4 > MaxPotenza) {
        raw = 0;
    } else {
        raw = DividiArrotondando(valore.mantissa, Potenze[valore.scala - 4], Modo::VicinoPari);
    }
    if (!Sta64(raw)) Overflow();
    return Currency::fromRaw(static_cast<int64_t>(raw));
}

}  // namespace Dettaglio

}  // namespace Arrotonda

double UtilComuni::ArrotondaValore(double valore, const QString& modo, double passo, std::optional<int> esponente)
{
    using namespace Arrotonda;
    const Modo m = ModoDaLettera(modo);
    const int e = esponente.value_or(0);
    double risultato;
    // Rounding to decimals, far from a boundary, needs no exact decimal.
    if (passo == 1 && e <= 0 && e >= -22 && ArrotondaInVirgolaMobile(valore, -e, m, risultato)) return risultato;
    return ADouble(ArrotondaMultiplo(DaDouble(valore), DaDouble(passo), e, m));
}

Currency UtilComuni::ArrotondaValore(Currency valore, const QString& modo, double passo, std::optional<int> esponente)
{
    using namespace Arrotonda;
    return ACurrency(
        ArrotondaMultiplo(DaCurrency(valore), DaDouble(passo), esponente.value_or(0), ModoDaLettera(modo)));
}
