/*
 * Calculates the withholding tax of a footer from a percentage that may also carry the taxed
 * share. PercentualePiede handles plain percentages itself and calls ScomponiPercentuale for
 * encoded ones, replacing the caller's amount only in that case.
 */
#include "frame/arith/percentuale_piede.h"

#include "frame/arith/confronta_importi.h"
#include "frame/arith/esatta.h"

using Esatta::Decimale;
using Esatta::Modo;

void ScomponiPercentuale(double percentuale, double& aliquota, double& quota)
{
    const Decimale p = Esatta::Da(percentuale);
    const Decimale uno = Esatta::Intero(1);
    const auto intero = Esatta::Quoziente(p, uno, 0, Modo::VersoZero).mantissa;
    // A mantissa with two decimals divides by 100 without rounding: 2300.25 gives 2300, hence a
    // rate of 23, and its fraction 2500 gives a share of 25.
    aliquota = Esatta::Come<double>(Decimale{intero, 2});
    // The four digits after the point, as the format "0.0000" writes the
    // fractional part (a part that rounds up to 1 writes "1.0000": no digits).
    Decimale frazione = Esatta::Differenza(p, Decimale{intero, 0});
    if (frazione.mantissa < 0) frazione.mantissa = -frazione.mantissa;
    const auto diecimillesimi = Esatta::Quoziente(frazione, uno, 4, Modo::Vicino).mantissa % 10000;
    quota = diecimillesimi == 0 ? 100 : Esatta::Come<double>(Decimale{diecimillesimi, 2});
}

double PercentualePiede(Currency& importo, double percentuale, int decimali)
{
    if (ConfrontaImporti(percentuale, 100.0, -8) == -1) {
        return Esatta::Come<double>(
            Esatta::DivisoPotenza(Esatta::Prodotto(Esatta::Da(importo), Esatta::Da(percentuale)), 2));
    }
    double aliquota = 0;
    double quota = 0;
    ScomponiPercentuale(percentuale, aliquota, quota);
    const Decimale tassato = Esatta::DivisoPotenza(Esatta::Prodotto(Esatta::Da(importo), Esatta::Da(quota)), 2);
    // The tax is taken on the share after rounding, so it agrees with the amount handed back: 1000
    // at 2300.25 leaves 250 in `importo` and returns 57.5.
    importo = Esatta::Come<Currency>(Esatta::Arrotondato(tassato, decimali, Modo::Vicino));
    return Esatta::Come<double>(Esatta::DivisoPotenza(Esatta::Prodotto(Esatta::Da(importo), Esatta::Da(aliquota)), 2));
}
