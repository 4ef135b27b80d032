/*
 * Computes VAT, rounding and cascade discounts on scaled integers, using doubles only to take in
 * rates and values and to give results back. DividiVicino does the rounding for all but
 * CalcolaIva, which has its own because lontanoDaZero can change its rule. Intermediate products
 * must fit in 64 bits.
 */
#include "bench/arith/aritmetica_int64.h"

#include <cmath>

namespace Int64 {

namespace {

// The index is the exponent, up to 10, which limits `decimali` to 0-4 for amounts and 0-10 for
// doubles.
constexpr int64_t Potenze[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000, 10000000000};

// Needs a positive `den`. Division truncates toward zero, so the remainder decides the last step:
// -15 / 10 gives -1 with remainder -5, and the half moves it to -2.
int64_t DividiVicino(int64_t num, int64_t den)
{
    const int64_t q = num / den;
    const int64_t r = num % den;
    const int64_t resto = r < 0 ? -r : r;
    return 2 * resto >= den ? q + (num < 0 ? -1 : 1) : q;
}

}  // namespace

int64_t CalcolaIva(int64_t importo, double aliquota, int decimali)
{
    // importo (1e-4) × aliquota (1e-2) ÷ 100 gives 1e-8 units.
    const int64_t num = importo * std::llround(aliquota * 100);
    // With 2 decimals the unit is 10^6: 100.00 at 22 % is 1000000 × 2200 = 2200000000, which gives
    // 2200 cents and, scaled back, 220000.
    const int64_t unita = Potenze[4 + 4 - decimali];
    int64_t q = num / unita;
    const int64_t r = num % unita;
    if (lontanoDaZero) {
        if (r != 0) q += importo < 0 ? -1 : 1;
    } else if (2 * (r < 0 ? -r : r) >= unita) {
        q += num < 0 ? -1 : 1;
    }
    return q * Potenze[4 - decimali];
}

int64_t Arrotonda(int64_t importo, int decimali)
{
    const int64_t unita = Potenze[4 - decimali];
    return DividiVicino(importo, unita) * unita;
}

double ArrotondaDouble(double valore, int decimali)
{
    // The double as ten-billionths, rounded to the decimals, and back.
    const int64_t decimillesimi = std::llround(valore * 1e10);
    return static_cast<double>(DividiVicino(decimillesimi, Potenze[10 - decimali]))
           / static_cast<double>(Potenze[decimali]);
}

bool ScontoCascata(const QString& sconto, double& risultato)
{
    constexpr int64_t Cento = 100000000;  // 100 % in millionths
    int64_t acc = 0;
    int64_t termine = 0;
    int64_t scala = 0;
    bool negativo = false;
    bool virgola = false;
    // Closes a term: pads it to six decimals ("12,5" becomes 12500000), then applies it to what is
    // left. For "10+5", 90 % × 95 % leaves 85.5 %, so the discount is 14.5 %.
    const auto chiudi = [&] {
        while (scala < 6) {
            termine *= 10;
            ++scala;
        }
        const int64_t x = negativo ? -termine : termine;
        acc = Cento - DividiVicino((Cento - acc) * (Cento - x), Cento);
        termine = 0;
        scala = 0;
        virgola = false;
    };
    for (const QChar c : sconto) {
        if (c == u' ') continue;
        if (c == u'+' || c == u'-') {
            // Closes the term before the sign, still under its own sign. A leading sign closes an
            // empty term, which is zero and changes nothing.
            chiudi();
            negativo = c == u'-';
        } else if (c >= u'0' && c <= u'9') {
            termine = termine * 10 + (c.unicode() - u'0');
            if (virgola) ++scala;
        } else if (c == u',' && !virgola) {
            virgola = true;
        } else {
            return false;
        }
    }
    chiudi();
    risultato = static_cast<double>(acc) / 1e6;
    return true;
}

}  // namespace Int64
