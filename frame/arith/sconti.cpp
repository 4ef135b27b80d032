/*
 * Applies percentage discounts to prices and line amounts, and works back from discounted values
 * to gross ones. The public overloads for Currency and double lead to templates that calculate on
 * Decimale, with Scontato for the forward direction and Lordo for the reverse. ApplicaSconto and
 * TogliSconto take `decimali` before `arrotonda`, the other functions the reverse; both are int,
 * so a swapped pair still compiles.
 */
#include "frame/arith/sconti.h"

#include "frame/arith/esatta.h"
#include "platform/util/errore.h"

using Esatta::Decimale;
using Esatta::Modo;

namespace {

// Decimals kept when the caller asks for no rounding.
constexpr int DecimaliSenzaArrotondamento = 8;
// Decimals of an unrounded quotient.
constexpr int DecimaliSconto = 12;

int DecimaliDi(int arrotonda, int decimali)
{
    // `decimali` counts only when rounding is asked for; with `arrotonda` 0 it is ignored and
    // eight decimals are kept.
    return arrotonda != 0 ? decimali : DecimaliSenzaArrotondamento;
}

Decimale Scontato(const Decimale& valore, const Decimale& percentuale, int arrotonda, int decimali)
{
    // The discount itself stays exact and only the difference is rounded: 9.99 less 15 % is 9.99 -
    // 1.4985 = 8.4915, which gives 8.49 at two decimals.
    const Decimale sconto = Esatta::DivisoPotenza(Esatta::Prodotto(valore, percentuale), 2);
    return Esatta::Arrotondato(Esatta::Differenza(valore, sconto), DecimaliDi(arrotonda, decimali), Modo::Vicino);
}

// valore ÷ divisore ÷ (100 − percentuale) × 100; at 100 % valore ÷ divisore,
// rounded only when asked.
Decimale Lordo(const Decimale& valore, const Decimale& divisore, const Decimale& percentuale, int arrotonda,
               int decimali)
{
    const Decimale cento = Esatta::Intero(100);
    // At 100 % the general formula would divide by 100 - 100 = 0, so this case must be handled
    // before it.
    if (Esatta::Confronta(percentuale, cento) == 0) {
        return Esatta::Quoziente(valore, divisore, arrotonda != 0 ? decimali : DecimaliSconto,
                                 arrotonda != 0 ? Modo::Vicino : Modo::VicinoPari);
    }
    // Multiplying first leaves a single division and a single rounding: an amount of 85 for
    // quantity 2 at 15 % is 8500 ÷ (2 × 85) = 50.
    return Esatta::Quoziente(Esatta::Prodotto(valore, cento),
                             Esatta::Prodotto(divisore, Esatta::Differenza(cento, percentuale)),
                             DecimaliDi(arrotonda, decimali), Modo::Vicino);
}

template <typename T>
T ApplicaScontoA(T valore, double percentuale, int decimali, int arrotonda)
{
    return Esatta::Come<T>(Scontato(Esatta::Da(valore), Esatta::Da(percentuale), arrotonda, decimali));
}

template <typename T>
T TogliScontoDa(T valore, double percentuale, int decimali, int arrotonda)
{
    // Returns the value untouched, where Lordo would cut it to twelve decimals.
    if (arrotonda == 0 && percentuale == 100) return valore;
    return Esatta::Come<T>(Lordo(Esatta::Da(valore), Esatta::Intero(1), Esatta::Da(percentuale), arrotonda, decimali));
}

template <typename T>
T ImportoRiga(T valoreUnitario, double quantita, double percentuale, int arrotonda, int decimali)
{
    const Decimale unitario = Scontato(Esatta::Da(valoreUnitario), Esatta::Da(percentuale), arrotonda, decimali);
    // The unit price is rounded first and the product is not rounded again here: 3 pieces at 9.99
    // less 15 % make 3 × 8.49 = 25.47, not 25.4745. Passing through T makes the multiplied price
    // the one that type can hold.
    return Esatta::Come<T>(Esatta::Prodotto(Esatta::Da(quantita), Esatta::Da(Esatta::Come<T>(unitario))));
}

template <typename T>
T PrezzoLordo(T importoRiga, double quantita, double percentuale, int arrotonda, int decimali)
{
    // Quantity is a factor of the divisor in both branches of Lordo, so zero is refused
    // beforehand; the error goes up to the caller.
    if (quantita == 0) throw ErroreRuntime(11, QStringLiteral("Divisione per zero"));
    return Esatta::Come<T>(
        Lordo(Esatta::Da(importoRiga), Esatta::Da(quantita), Esatta::Da(percentuale), arrotonda, decimali));
}

}  // namespace

Currency ApplicaSconto(Currency valore, double percentuale, int decimali, int arrotonda)
{
    return ApplicaScontoA(valore, percentuale, decimali, arrotonda);
}

double ApplicaSconto(double valore, double percentuale, int decimali, int arrotonda)
{
    return ApplicaScontoA(valore, percentuale, decimali, arrotonda);
}

Currency TogliSconto(Currency valore, double percentuale, int decimali, int arrotonda)
{
    return TogliScontoDa(valore, percentuale, decimali, arrotonda);
}

double TogliSconto(double valore, double percentuale, int decimali, int arrotonda)
{
    return TogliScontoDa(valore, percentuale, decimali, arrotonda);
}

int DecimaliMoneta(const QVariant&, int decimali)
{
    // The first argument has no influence: the result is the number of decimals passed in.
    return decimali;
}

Currency ValoreScontato(Currency valore, double percentuale, int arrotonda, int decimali)
{
    // The two int arguments change places in this call, as in the other wrappers around
    // ApplicaSconto and TogliSconto.
    return ApplicaSconto(valore, percentuale, decimali, arrotonda);
}

double ValoreScontato(double valore, double percentuale, int arrotonda, int decimali)
{
    return ApplicaSconto(valore, percentuale, decimali, arrotonda);
}

Currency ImportoRigaScontato(Currency valoreUnitario, double quantita, double percentuale, int arrotonda, int decimali)
{
    return ImportoRiga(valoreUnitario, quantita, percentuale, arrotonda, decimali);
}

double ImportoRigaScontato(double valoreUnitario, double quantita, double percentuale, int arrotonda, int decimali)
{
    return ImportoRiga(valoreUnitario, quantita, percentuale, arrotonda, decimali);
}

Currency ValoreLordoSconto(Currency valore, double percentuale, int arrotonda, int decimali)
{
    return TogliSconto(valore, percentuale, decimali, arrotonda);
}

double ValoreLordoSconto(double valore, double percentuale, int arrotonda, int decimali)
{
    return TogliSconto(valore, percentuale, decimali, arrotonda);
}

Currency PrezzoLordoDaImporto(Currency importoRiga, double quantita, double percentuale, int arrotonda, int decimali)
{
    // With a discount of 100 % the result is the amount divided by the quantity, since no gross
    // price can be derived from it.
    return PrezzoLordo(importoRiga, quantita, percentuale, arrotonda, decimali);
}

double PrezzoLordoDaImporto(double importoRiga, double quantita, double percentuale, int arrotonda, int decimali)
{
    return PrezzoLordo(importoRiga, quantita, percentuale, arrotonda, decimali);
}
