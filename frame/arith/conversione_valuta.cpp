/*
 * Turns each conversion into a rate and a choice between dividing and multiplying, applies it in
 * decimal arithmetic, and rounds only at the end. TassoMoneta, Applica and Concludi are those
 * three steps; ConvertiVersoEuro and ConvertiDaEuro run them in that order and differ mainly in
 * which operator means division. ConvertiValuta builds the lire, euro and document values from
 * these two, with the euro as the pivot between currencies. Company currency, currency codes, lira
 * rate, default operator and default decimals come from global settings, which must be set before
 * a call.
 */
#include "frame/arith/conversione_valuta.h"

#include "frame/arith/arrotonda_prezzo.h"
#include "frame/arith/esatta.h"
#include "frame/arith/impostazioni_arith.h"
#include "platform/util/utilcomuni.h"

using Esatta::Decimale;

namespace {

// Decimals kept by an unrounded quotient of two values.
constexpr int DecimaliCambio = 10;

bool StessaMoneta(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool MonetaDittaLira()
{
    return StessaMoneta(gsMonetaDitta, gsCodLira);
}

// A rate, and whether the value is divided by it rather than multiplied.
struct Tasso {
    Decimale cambio;
    bool dividi = false;
};

// The rate of a value in `moneta` for one direction of conversion, whose
// dividing operator is `operatoreDivisione`: the lira's fixed rate with
// gsOperCambio; for the euro 1, multiplied; for any other currency the rate
// given (`cambioVuoto` when that is an empty text and a value for it is
// given) with its operator (missing: gsOperCambio).
Tasso TassoMoneta(const QString& moneta, const QVariant& cambio, const std::optional<QString>& operatore,
                  const QString& operatoreDivisione, const std::optional<Decimale>& cambioVuoto)
{
    // The rate and operator passed by the caller are not looked at for the lira, so callers may
    // hand over a dummy rate of 1.
    if (StessaMoneta(moneta, gsCodLira))
        return {Esatta::DaVariant(gsCambioLiraEuro), gsOperCambio == operatoreDivisione};
    if (StessaMoneta(moneta, gsCodEuro)) return {Esatta::Intero(1), false};
    const bool vuoto = cambioVuoto && UtilComuni::Vuoto(cambio, TipoTesto);
    // The same operator divides in one direction and multiplies in the other: with rate 2 and "/",
    // 10 units become 10 ÷ 2 = 5 euro, and 5 euro become 5 × 2 = 10 units. An operator that is not
    // the dividing one multiplies.
    return {vuoto ? *cambioVuoto : Esatta::DaVariant(cambio), operatore.value_or(gsOperCambio) == operatoreDivisione};
}

// valore ÷ cambio, or valore × cambio; a zero rate leaves the value as it is.
Decimale Applica(const QVariant& valore, const Decimale& cambio, bool dividi)
{
    const Decimale x = Esatta::DaVariant(valore);
    // This comes before the zero test, so a zero rate that multiplies gives 0; only a dividing one
    // leaves the value alone.
    if (!dividi) return Esatta::Prodotto(x, cambio);
    if (Esatta::Zero(cambio)) return x;
    // Even a result asked for without rounding is cut to ten decimals here: 10 ÷ 3 gives
    // 3,3333333333.
    return Esatta::Quoziente(x, cambio, DecimaliCambio, Esatta::Modo::VicinoPari);
}

// The converted value through the price-rounding table, rounded to the
// decimals, or as it is.
double Concludi(const ContestoAzienda& contesto, const Decimale& x, int tabella, const QString& letteraTabella,
                int arrotonda, int decimali)
{
    // The table takes precedence: when it is set, `arrotonda` and `decimali` have no effect.
    if (tabella != 0) return ArrotondaPrezzo(contesto, Esatta::Come<double>(x), letteraTabella);
    if (arrotonda != 0) return Esatta::Come<double>(Esatta::Arrotondato(x, decimali, Esatta::Modo::Vicino));
    return Esatta::Come<double>(x);
}

// Going through DaVariant gives unconverted values the same reading as converted ones: decimal
// comma in texts, 0 for Null.
double ComeDouble(const QVariant& valore)
{
    return Esatta::Come<double>(Esatta::DaVariant(valore));
}

}  // namespace

double ConvertiVersoEuro(const ContestoAzienda& contesto, const QVariant& valore, const QVariant& cambio,
                         const std::optional<QString>& operatore, const std::optional<QString>& moneta, int arrotonda,
                         std::optional<int> decimali, int tabella)
{
    // No substitute is given for an empty rate, so it reads as 0: the value stays unchanged when
    // dividing and becomes 0 when multiplying.
    const Tasso tasso =
        TassoMoneta(moneta.value_or(gsMonetaDitta), cambio, operatore, QStringLiteral("/"), std::nullopt);
    const Decimale x = Applica(valore, tasso.cambio, tasso.dividi);
    return Concludi(contesto, x, tabella, QStringLiteral("E"), arrotonda, decimali.value_or(giDecImportiEuro));
}

double ConvertiDaEuro(const ContestoAzienda& contesto, const QVariant& valore, const QVariant& cambio,
                      const std::optional<QString>& operatore, const std::optional<QString>& moneta, int arrotonda,
                      std::optional<int> decimali, int tabella)
{
    // A rate of units per euro ("/") is reached by multiplying, one of euro per unit by dividing.
    const Tasso tasso =
        TassoMoneta(moneta.value_or(gsMonetaDitta), cambio, operatore, QStringLiteral("*"), Esatta::Intero(1));
    const Decimale x = Applica(valore, tasso.cambio, tasso.dividi);
    return Concludi(contesto, x, tabella, QStringLiteral("L"), arrotonda, decimali.value_or(giDecImportiLire));
}

// Fills the three outputs along one of four paths: mode "M", document in euro, document in lire,
// or another currency. The order of the assignments matters, because with `deriva` -1 the second
// value is computed from the first output already written. `arrotondaMoneta` and `decimaliMoneta`
// act only in mode "M"; elsewhere the document value is not rounded by them.
double ConvertiValuta(const ContestoAzienda& contesto, const QVariant& valore, const QVariant& cambio,
                      const QString& operatore, const std::optional<QString>& moneta, double& valoreLire,
                      double& valoreEuro, double& valoreMoneta, int arrotondaLire, int arrotondaEuro,
                      int arrotondaMoneta, std::optional<int> decimaliLire, std::optional<int> decimaliEuro,
                      std::optional<int> decimaliMoneta, int tabellaLire, int tabellaEuro, const QString& modo,
                      const QString& monetaValore, int deriva)
{
    const QString monetaDocumento = moneta.value_or(gsMonetaDitta);
    const int decLire = decimaliLire.value_or(giDecImportiLire);
    const int decEuro = decimaliEuro.value_or(giDecImportiEuro);
    // Fills the rate argument of the lira conversions, which use the fixed lira rate instead.
    const QVariant uno(1);
    const auto inLire = [&](const QVariant& euro) {
        return ConvertiDaEuro(contesto, euro, uno, gsOperCambio, gsCodLira, arrotondaLire, decLire, tabellaLire);
    };
    const auto inEuroDaLire = [&](const QVariant& lire) {
        return ConvertiVersoEuro(contesto, lire, uno, gsOperCambio, gsCodLira, arrotondaEuro, decEuro, tabellaEuro);
    };

    if (modo.compare(u"M", Qt::CaseInsensitive) == 0) {
        double euro = 0;
        if (monetaValore.compare(u"L", Qt::CaseInsensitive) == 0) {
            // Neither rounding nor table here, so that the document value below starts from the
            // full euro amount.
            euro = ConvertiVersoEuro(contesto, valore, uno, gsOperCambio, gsCodLira, 0, std::nullopt, 0);
            valoreLire = ComeDouble(valore);
        } else {
            euro = ComeDouble(valore);
            valoreLire = inLire(euro);
        }
        valoreEuro = euro;
        // The decimals are passed explicitly because ConvertiDaEuro would otherwise fall back to
        // those of the lira.
        valoreMoneta = ConvertiDaEuro(contesto, euro, cambio, operatore, monetaDocumento, arrotondaMoneta,
                                      decimaliMoneta.value_or(giDecImportiEuro), 0);
        // This mode returns the document value, not the company-currency value chosen at the end
        // of the other paths.
        return valoreMoneta;
    }

    if (StessaMoneta(monetaDocumento, gsCodEuro)) {
        valoreLire = inLire(valore);
        // At an example rate of 2000 lire per euro, 1,23456 euro gives 2469 lire without decimals.
        // With `deriva` -1 the euro value restarts from 2469 and is 1,2345 before its own
        // rounding; otherwise it stays 1,23456.
        valoreEuro = deriva == -1 ? inEuroDaLire(valoreLire) : ComeDouble(valore);
        valoreMoneta = valoreEuro;
    } else if (StessaMoneta(monetaDocumento, gsCodLira)) {
        valoreEuro = inEuroDaLire(valore);
        valoreLire = deriva == -1 ? inLire(valoreEuro) : ComeDouble(valore);
        valoreMoneta = valoreLire;
    } else {
        // Pivot for the lire value, kept free of euro rounding: 10 units at 3 per euro are
        // 3,3333333333 euro, which at 2000 lire per euro round to 6667 lire, whereas a pivot of
        // 3,33 would give 6660.
        const double euroNonArrotondato =
            ConvertiVersoEuro(contesto, valore, cambio, operatore, monetaDocumento, 0, std::nullopt, 0);
        // Starts again from the original value, so the euro result is rounded once and not on top
        // of an earlier rounding.
        const auto euroDelValore = [&] {
            return ConvertiVersoEuro(contesto, valore, cambio, operatore, monetaDocumento, arrotondaEuro, decEuro,
                                     tabellaEuro);
        };
        // The mode decides which value comes first, and this matters only with `deriva` -1;
        // otherwise both branches give the same two results.
        if (modo.compare(u"E", Qt::CaseInsensitive) == 0) {
            valoreEuro = euroDelValore();
            valoreLire = inLire(deriva == -1 ? valoreEuro : euroNonArrotondato);
        } else {
            valoreLire = inLire(euroNonArrotondato);
            valoreEuro = deriva == -1 ? inEuroDaLire(valoreLire) : euroDelValore();
        }
        valoreMoneta = ComeDouble(valore);
    }
    return MonetaDittaLira() ? valoreLire : valoreEuro;
}

double ConvertiInEuro(const ContestoAzienda& contesto, const QVariant& valore, int tabella, int arrotonda,
                      std::optional<int> decimali)
{
    double lire = 0;
    double euro = 0;
    double documento = 0;
    // With the lira as document currency the value takes the lira path, where mode "E" matters
    // only for not being "M". `deriva` 0 leaves the lire side as given, so only the euro settings
    // act.
    ConvertiValuta(contesto, valore, QVariant(1), gsOperCambio, gsCodLira, lire, euro, documento, 0, arrotonda, 0,
                   std::nullopt, decimali, std::nullopt, 0, tabella, QStringLiteral("E"), QString(), 0);
    return euro;
}

double ConvertiInLire(const ContestoAzienda& contesto, const QVariant& valore, int tabella, int arrotonda,
                      std::optional<int> decimali)
{
    double lire = 0;
    double euro = 0;
    double documento = 0;
    // Mirror case: the euro path computes the lire directly from the value, and only the lire
    // settings act.
    ConvertiValuta(contesto, valore, QVariant(1), gsOperCambio, gsCodEuro, lire, euro, documento, arrotonda, 0, 0,
                   decimali, std::nullopt, std::nullopt, tabella, 0, QStringLiteral("E"), QString(), 0);
    return lire;
}
