#include "platform/util/arrotonda.h"

#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Arrotonda {

namespace {

constexpr int MaxPotenza = 38;

constexpr std::array<Intero128, MaxPotenza + 1> Potenze = [] {
    std::array<Intero128, MaxPotenza + 1> p{};
    p[0] = 1;
    for (int i = 1; i <= MaxPotenza; ++i) p[i] = p[i - 1] * 10;
    return p;
}();

Intero128 Potenza(int n)
{
    return Potenze[n];
}

[[noreturn]] void Overflow()
{
    throw ErroreRuntime(6, QStringLiteral("Overflow"));
}

bool Sta64(Intero128 v)
{
    return v >= std::numeric_limits<long long>::min() && v <= std::numeric_limits<long long>::max();
}

// v × 10^n, raising an overflow instead of wrapping.
Intero128 Scala(Intero128 v, int n)
{
    if (v == 0 || n == 0) return v;
    Intero128 r;
    if (n > MaxPotenza || __builtin_mul_overflow(v, Potenza(n), &r)) Overflow();
    return r;
}

// Trailing decimal zeros removed while the scale stays non-negative.
Decimale Normalizzato(Decimale d)
{
    if (d.mantissa == 0) return Decimale{0, 0};
    if (Sta64(d.mantissa)) {
        long long m = static_cast<long long>(d.mantissa);
        while (d.scala > 0 && m % 10 == 0) { m /= 10; --d.scala; }
        d.mantissa = m;
        return d;
    }
    while (d.scala > 0 && d.mantissa % 10 == 0) { d.mantissa /= 10; --d.scala; }
    return d;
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
        if (resto > mancante || (resto == mancante && q % 2 != 0)) return q + verso;
        return q;
    }
    }
    return q;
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

}  // namespace

Modo ModoDaLettera(const QString& lettera)
{
    const QString l = lettera.trimmed();
    if (l.isEmpty()) return Modo::Vicino;
    if (l.size() == 1) {
        switch (l.at(0).toUpper().unicode()) {
        case u'A': return Modo::Vicino;
        case u'S': return Modo::Su;
        case u'I': return Modo::Giu;
        case u'T': return Modo::VersoZero;
        default: break;
        }
    }
    throw ErroreRuntime(5, QStringLiteral("Tipo di arrotondamento non valido: \"%1\"").arg(lettera));
}

Decimale DaDouble(double valore)
{
    if (!std::isfinite(valore)) Overflow();
    if (valore == 0) return Decimale{};
    if (std::fabs(valore) < 9.2e18 && valore == std::trunc(valore)) {
        return Decimale{static_cast<long long>(valore), 0};
    }
    // valore = m × 2^esponente exactly, with |m| < 2^53.
    int esponente = 0;
    const double frazione = std::frexp(valore, &esponente);
    long long m = static_cast<long long>(std::ldexp(frazione, 53));
    esponente -= 53;
    if (esponente >= 0) {
        if (esponente > 70) Overflow();
        return Decimale{static_cast<Intero128>(m) << esponente, 0};
    }
    const int zeri = __builtin_ctzll(static_cast<unsigned long long>(std::llabs(m)));
    int spostamento = -esponente;
    const int togli = zeri < spostamento ? zeri : spostamento;
    m >>= togli;
    spostamento -= togli;
    if (spostamento <= 10) {
        // m / 2^k = m × 5^k / 10^k: exact with k decimals.
        Intero128 cinque = 1;
        for (int i = 0; i < spostamento; ++i) cinque *= 5;
        return Decimale{m * cinque, spostamento};
    }
    // An inexact binary fraction: its decimal form to 10 decimals, but to no
    // more than 15 significant digits, beyond which a double holds only noise.
    int decimali = 10;
    const double assoluto = std::fabs(valore);
    if (assoluto >= 1e5) {
        int cifreIntere = 6;
        while (cifreIntere < 16 && assoluto >= static_cast<double>(Potenza(cifreIntere))) ++cifreIntere;
        decimali = std::max(1, 15 - cifreIntere);
    }
    if (spostamento > 100) return Decimale{};
    // Round m × 10^decimali / 2^k to an integer, halves to even, as printf does.
    Intero128 num = static_cast<Intero128>(m) * Potenza(decimali);
    const bool negativo = num < 0;
    if (negativo) num = -num;
    Intero128 q = num >> spostamento;
    const Intero128 r = num - (q << spostamento);
    const Intero128 meta = static_cast<Intero128>(1) << (spostamento - 1);
    if (r > meta || (r == meta && (q & 1) != 0)) ++q;
    return Normalizzato(Decimale{negativo ? -q : q, decimali});
}

Decimale DaCurrency(Currency valore)
{
    return Decimale{valore.raw(), 4};
}

Decimale DaIntero(long long valore)
{
    return Decimale{valore, 0};
}

double ADouble(const Decimale& valore)
{
    const Decimale d = Normalizzato(valore);
    if (d.scala <= 0) return static_cast<double>(Scala(d.mantissa, -d.scala));
    constexpr Intero128 limiteEsatto = static_cast<Intero128>(1) << 53;
    if (d.scala <= 22 && d.mantissa < limiteEsatto && d.mantissa > -limiteEsatto) {
        // Both operands are exact doubles, so the quotient is correctly rounded.
        return static_cast<double>(static_cast<long long>(d.mantissa)) / static_cast<double>(Potenza(d.scala));
    }
    QByteArray testo = TestoIntero(d.mantissa);
    return std::strtod((testo + "e-" + QByteArray::number(d.scala)).constData(), nullptr);
}

Currency ACurrency(const Decimale& valore)
{
    Intero128 raw;
    if (valore.scala <= 4) {
        raw = Scala(valore.mantissa, 4 - valore.scala);
    } else if (valore.scala - 4 > MaxPotenza) {
        raw = 0;
    } else {
        raw = DividiArrotondando(valore.mantissa, Potenza(valore.scala - 4), Modo::VicinoPari);
    }
    if (!Sta64(raw)) Overflow();
    return Currency::fromRaw(static_cast<long long>(raw));
}

Intero128 DividiArrotondando(Intero128 num, Intero128 den, Modo modo)
{
    if (den == 0) throw ErroreRuntime(11, QStringLiteral("Divisione per zero"));
    if (den < 0) {
        num = -num;
        den = -den;
    }
    if (Sta64(num) && Sta64(den)) {
        return Dividi<long long>(static_cast<long long>(num), static_cast<long long>(den), modo);
    }
    return Dividi<Intero128>(num, den, modo);
}

Decimale ArrotondaMultiplo(const Decimale& valore, const Decimale& passo, int esponente, Modo modo)
{
    if (passo.mantissa == 0) return valore;
    const Intero128 unita = passo.mantissa < 0 ? -passo.mantissa : passo.mantissa;
    const int scalaUnita = passo.scala - esponente;
    // A unit of one at the value's own precision or finer leaves it unchanged.
    if (unita == 1 && scalaUnita >= valore.scala) return valore;
    const int scala = valore.scala > scalaUnita ? valore.scala : scalaUnita;
    const Intero128 v = Scala(valore.mantissa, scala - valore.scala);
    const Intero128 u = Scala(unita, scala - scalaUnita);
    const Intero128 multipli = DividiArrotondando(v, u, modo);
    Intero128 risultato;
    if (__builtin_mul_overflow(multipli, u, &risultato)) Overflow();
    return Decimale{risultato, scala};
}

}  // namespace Arrotonda

double UtilComuni::ArrotondaValore(double valore, const QString& modo, double passo, std::optional<int> esponente)
{
    using namespace Arrotonda;
    return ADouble(ArrotondaMultiplo(DaDouble(valore), DaDouble(passo), esponente.value_or(0), ModoDaLettera(modo)));
}

Currency UtilComuni::ArrotondaValore(Currency valore, const QString& modo, double passo, std::optional<int> esponente)
{
    using namespace Arrotonda;
    return ACurrency(ArrotondaMultiplo(DaCurrency(valore), DaDouble(passo), esponente.value_or(0), ModoDaLettera(modo)));
}
