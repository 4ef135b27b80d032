#include "platform/util/arrotonda.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <random>

namespace {

// The rounding of a double decided on the exact decimal it stands for, step
// by step: the reference for UtilComuni::ArrotondaValore.
double Esatto(double valore, Arrotonda::Modo modo, double passo, int esponente)
{
    using namespace Arrotonda;
    return ADouble(ArrotondaMultiplo(DaDouble(valore), DaDouble(passo), esponente, modo));
}

// The bits of the value, or the number of the error raised.
struct Esito {
    long errore = 0;
    uint64_t bit = 0;
    bool operator==(const Esito&) const = default;
};

template <typename Calcolo>
Esito Calcola(Calcolo calcolo)
{
    try {
        return {0, std::bit_cast<uint64_t>(calcolo())};
    } catch (const ErroreRuntime& e) {
        return {e.numero(), 0};
    }
}

void PrintTo(const Esito& esito, std::ostream* os)
{
    if (esito.errore != 0) {
        *os << "errore " << esito.errore;
    } else {
        const double v = std::bit_cast<double>(esito.bit);
        *os << std::hexfloat << v << std::defaultfloat << " (" << v << ")";
    }
}

// Values of every kind: decimals typed by hand (2.675 is stored below its
// half), values a few units in the last place either side of a half or of a
// whole number at some decimal, and doubles of any magnitude.
double ValoreCasuale(std::mt19937_64& caso)
{
    std::uniform_int_distribution<int> decimali(0, 8);
    std::uniform_int_distribution<int> ulp(-3, 3);
    std::uniform_int_distribution<long long> intero(-2000000000LL, 2000000000LL);
    const double segno = caso() % 2 ? 1 : -1;
    switch (caso() % 4) {
    case 0: return double(intero(caso)) / std::pow(10.0, decimali(caso));
    case 1: {
        const int d = decimali(caso);
        double v = (double(intero(caso)) + (caso() % 2 ? 0.5 : 0)) / std::pow(10.0, d);
        for (int passi = ulp(caso); passi != 0; passi += passi > 0 ? -1 : 1)
            v = std::nextafter(v, passi > 0 ? INFINITY : -INFINITY);
        return v;
    }
    case 2: return segno * std::uniform_real_distribution<double>(0, 1)(caso) * std::pow(10.0, int(caso() % 30) - 12);
    default:
        return segno
               * std::bit_cast<double>((caso() & 0x000fffffffffffffULL) | (uint64_t(1023 + caso() % 120 - 60) << 52));
    }
}

TEST(ArrotondaValore, DoubleUgualeAlCalcoloEsattoSuValoriCasuali)
{
    const double fissi[] = {2.675,  1.005,     1234567.885, -2.675,    -1.005, -1234567.885, 0.125,
                            2.5,    -2.5,      0.5,         0,         -0.0,   1e15 + 0.5,   4503599627370495.5,
                            1e-300, 99999.995, 100000.005,  0.1 + 0.2, 7.43};
    const char* modi[] = {"A", "S", "I", "T"};
    const Arrotonda::Modo modiEsatti[] = {Arrotonda::Modo::Vicino, Arrotonda::Modo::Su, Arrotonda::Modo::Giu,
                                          Arrotonda::Modo::VersoZero};
    const double passi[] = {1, 1, 1, 1, 1, 1, 0.05, 2, 0};
    std::mt19937_64 caso(1234567885);
    for (int i = 0; i < 2000000; ++i) {
        const double valore = i < 1000 ? fissi[i % std::size(fissi)] : ValoreCasuale(caso);
        const int m = int(caso() % 4);
        const int esponente = caso() % 16 ? -int(caso() % 9) : int(caso() % 26) - 23;
        const double passo = passi[caso() % std::size(passi)];
        const Esito trovato = Calcola(
            [&] { return UtilComuni::ArrotondaValore(valore, QString::fromLatin1(modi[m]), passo, esponente); });
        const Esito atteso = Calcola([&] { return Esatto(valore, modiEsatti[m], passo, esponente); });
        ASSERT_EQ(trovato, atteso) << std::hexfloat << valore << std::defaultfloat << " (" << valore << ") " << modi[m]
                                   << " passo " << passo << " esponente " << esponente;
    }
}

}  // namespace
