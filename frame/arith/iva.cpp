/*
 * Computes the VAT of an amount, adds it to a net amount and extracts the taxable part of a gross
 * one. The public overloads for Currency and double forward to templates that convert to Decimale,
 * calculate there and convert back once at the end. The three operations share the rounding choice
 * of IvaLontanoDaZero, which reads gsArrotIvaEuro at each call, so a changed setting takes effect
 * at once.
 */
#include "frame/arith/iva.h"

#include "frame/arith/esatta.h"
#include "frame/arith/impostazioni_arith.h"

using Esatta::Decimale;
using Esatta::Modo;

namespace {

bool IvaLontanoDaZero(int decimali)
{
    return decimali < 2
           || (gsArrotIvaEuro.size() == 1 && (gsArrotIvaEuro.front() == u'S' || gsArrotIvaEuro.front() == u's'));
}

Decimale Iva(const Decimale& importo, const Decimale& aliquota, int decimali)
{
    Modo modo = Modo::Vicino;
    // The sign of the amount picks the direction, so a credit mirrors its charge: 10.01 at 22 % is
    // 2.2022, which gives 2.21 and -2.21 away from zero, but 2.20 to the nearest.
    if (IvaLontanoDaZero(decimali)) modo = importo.mantissa >= 0 ? Modo::Su : Modo::Giu;
    return Esatta::Arrotondato(Esatta::DivisoPotenza(Esatta::Prodotto(importo, aliquota), 2), decimali, modo);
}

template <typename T>
T CalcolaIvaDi(T importo, double aliquota, int decimali)
{
    return Esatta::Come<T>(Iva(Esatta::Da(importo), Esatta::Da(aliquota), decimali));
}

template <typename T>
T AggiungiIvaA(T importo, double aliquota, int decimali, const QString& modo)
{
    if (aliquota == 0) return importo;
    const Decimale a = Esatta::Da(aliquota);
    // The amount is rounded before its VAT is taken, so the total is the sum of two figures
    // already at `decimali` decimals.
    const Decimale arrotondato = Esatta::Arrotondato(Esatta::Da(importo), decimali, Arrotonda::ModoDaLettera(modo));
    return Esatta::Come<T>(Esatta::Somma(arrotondato, Iva(arrotondato, a, decimali)));
}

template <typename T>
T ScorporaIvaDa(T importo, double aliquota, int decimali)
{
    if (aliquota == 0) return importo;
    // When VAT rounds away from zero, a positive gross needs a truncated base: the exact VAT then
    // fits in the remainder, and still does once rounded up if the gross has no more than
    // `decimali` decimals.
    const Modo modo = IvaLontanoDaZero(decimali) ? Modo::VersoZero : Modo::Vicino;
    const Decimale lordo = Esatta::Da(importo);
    const Decimale a = Esatta::Da(aliquota);
    const Decimale cento = Esatta::Intero(100);
    const Decimale num = Esatta::Prodotto(lordo, cento);
    const Decimale den = Esatta::Somma(a, cento);
    Decimale imponibile = Esatta::Quoziente(num, den, decimali, modo);
    if (modo == Modo::Vicino) {
        // Rounded to the nearest, the taxable part and its VAT may exceed the
        // amount: then the taxable part is truncated instead.
        const Decimale totale = Esatta::Somma(imponibile, Iva(imponibile, a, decimali));
        // For example 0.08 at 22 % gives 0.07 plus 0.02 of VAT, more than 0.08, so the base
        // becomes 0.06. Comparing at eight decimals keeps finer digits from deciding.
        if (Esatta::Confronta(Esatta::Arrotondato(totale, 8, Modo::Vicino), Esatta::Arrotondato(lordo, 8, Modo::Vicino))
            > 0) {
            imponibile = Esatta::Quoziente(num, den, decimali, Modo::VersoZero);
        }
    }
    return Esatta::Come<T>(imponibile);
}

}  // namespace

Currency CalcolaIva(Currency importo, double aliquota, int decimali)
{
    return CalcolaIvaDi(importo, aliquota, decimali);
}
double CalcolaIva(double importo, double aliquota, int decimali)
{
    return CalcolaIvaDi(importo, aliquota, decimali);
}

Currency AggiungiIva(Currency importo, double aliquota, int decimali, const QString& modo)
{
    return AggiungiIvaA(importo, aliquota, decimali, modo);
}

double AggiungiIva(double importo, double aliquota, int decimali, const QString& modo)
{
    return AggiungiIvaA(importo, aliquota, decimali, modo);
}

Currency ScorporaIva(Currency importo, double aliquota, int decimali)
{
    return ScorporaIvaDa(importo, aliquota, decimali);
}
double ScorporaIva(double importo, double aliquota, int decimali)
{
    return ScorporaIvaDa(importo, aliquota, decimali);
}
