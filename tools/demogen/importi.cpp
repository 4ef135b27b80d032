#include "tools/demogen/importi.h"

#include <cmath>

namespace {

__extension__ typedef __int128 i128;

int64_t Potenza10(int esponente)
{
    int64_t p = 1;
    while (esponente-- > 0) p *= 10;
    return p;
}

// num / den rounded half away from zero (den > 0).
int64_t DividiArrotonda(i128 num, i128 den)
{
    const i128 assoluto = num < 0 ? -num : num;
    const i128 q = (2 * assoluto + den) / (2 * den);
    return static_cast<int64_t>(num < 0 ? -q : q);
}

}  // namespace

Currency Arrotonda(Currency valore, int decimali)
{
    const int64_t passo = Potenza10(4 - decimali);
    return Currency::fromRaw(DividiArrotonda(valore.raw(), passo) * passo);
}

Currency ValoreRiga(int64_t qtaCentesimi, Currency prezzo, const QList<int>& sconti, int decimali)
{
    i128 num = i128(qtaCentesimi) * prezzo.raw();
    i128 den = 100;
    for (int sconto : sconti) {
        num *= 100 - sconto;
        den *= 100;
    }
    // num / den is the value in ten-thousandths; bring it to the decimals asked.
    const int64_t passo = Potenza10(4 - decimali);
    return Currency::fromRaw(DividiArrotonda(num, den * passo) * passo);
}

Currency Percentuale(Currency base, double aliquota, int decimali)
{
    // Rates have at most two decimals: work in hundredths of a percent.
    const int64_t centesimi = std::llround(aliquota * 100);
    const int64_t passo = Potenza10(4 - decimali);
    return Currency::fromRaw(DividiArrotonda(i128(base.raw()) * centesimi, i128(10000) * passo) * passo);
}

Currency Imponibile(Currency lordo, double aliquota, int decimali)
{
    const int64_t centesimi = std::llround(aliquota * 100);
    const int64_t passo = Potenza10(4 - decimali);
    const i128 num = i128(lordo.raw()) * 10000;
    const i128 den = (i128(10000) + centesimi) * passo;
    Currency imponibile = Currency::fromRaw(DividiArrotonda(num, den) * passo);
    // Rounded to the nearest, the taxable part and its VAT may exceed the amount: then it is truncated.
    if (imponibile + Percentuale(imponibile, aliquota, decimali) > lordo)
        imponibile = Currency::fromRaw(static_cast<int64_t>(num / den) * passo);
    return imponibile;
}

Currency InEuro(Currency valore, double cambio, int decimali)
{
    // Rates have at most four decimals.
    const int64_t cambioRaw = std::llround(cambio * 10000);
    const int64_t passo = Potenza10(4 - decimali);
    return Currency::fromRaw(DividiArrotonda(i128(valore.raw()) * 10000, i128(cambioRaw) * passo) * passo);
}

QString TestoSconti(const QList<int>& sconti)
{
    QStringList parti;
    for (int sconto : sconti) parti << QString::number(sconto);
    return parti.join(u'+');
}
