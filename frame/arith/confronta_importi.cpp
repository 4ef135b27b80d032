/*
 * Compares amounts by rounding each one on its own and then comparing the exact decimal results.
 * The overloads only bring their arguments to decimal form, and the variant one settles a Null
 * second value before any conversion.
 */
#include "frame/arith/confronta_importi.h"

#include "frame/arith/esatta.h"

namespace {

int ConfrontaArrotondati(const Esatta::Decimale& a, const Esatta::Decimale& b, int esponente)
{
    // The exponent is the negated number of decimals. At -2, 1,006 and 1,014 are equal (both
    // 1,01), while 1,004 and 1,006 differ (1,00 and 1,01).
    return Esatta::Confronta(Esatta::Arrotondato(a, -esponente, Esatta::Modo::Vicino),
                             Esatta::Arrotondato(b, -esponente, Esatta::Modo::Vicino));
}

bool Nullo(const QVariant& valore)
{
    return !valore.isValid() || valore.isNull();
}

// An empty text: the value whose length is 0 (a Null has no length).
bool LunghezzaZero(const QVariant& valore)
{
    if (Nullo(valore)) return false;
    const int tipo = valore.userType();
    return (tipo == QMetaType::QString || tipo == QMetaType::QByteArray) && valore.toString().isEmpty();
}

}  // namespace

int ConfrontaImporti(const QVariant& primo, const QVariant& secondo, int esponente)
{
    // The rule is not symmetric: 0 against Null gives 1, but Null against 0 goes on to the numeric
    // comparison and gives 0.
    if (Nullo(secondo)) return LunghezzaZero(primo) ? 0 : 1;
    return ConfrontaArrotondati(Esatta::DaVariant(primo), Esatta::DaVariant(secondo), esponente);
}

int ConfrontaImporti(double primo, double secondo, int esponente)
{
    return ConfrontaArrotondati(Esatta::Da(primo), Esatta::Da(secondo), esponente);
}

int ConfrontaImporti(Currency primo, Currency secondo, int esponente)
{
    return ConfrontaArrotondati(Esatta::Da(primo), Esatta::Da(secondo), esponente);
}
