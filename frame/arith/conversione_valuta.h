#pragma once

#include <QString>
#include <QVariant>
#include <optional>

struct ContestoAzienda;

// Conversions between a document currency, the euro and the lira. Rates come
// with an operator: "/" when the rate is units of the currency per euro
// (divide to get euro), "*" when it is euro per unit. The lira and the euro
// ignore the rate given: the lira uses gsCambioLiraEuro and gsOperCambio, the
// euro the rate 1. Currency codes are compared without regard to case.
// Values and rates are numbers, currency values or number texts (decimal
// comma); an empty rate counts as 0 towards the euro and as 1 from it.
// The price-rounding tables (see ArrotondaPrezzo) are those of the company
// `contesto`; a conversion that uses no table reads nothing from it.

// A value in `moneta` (missing: gsMonetaDitta) converted into euro. With
// `tabella` set it goes through the euro price-rounding table; otherwise,
// with `arrotonda` set, it is rounded to `decimali` decimals (missing:
// giDecImportiEuro). A zero rate with the operator "/" leaves it unchanged.
// A missing operator is gsOperCambio.
double ConvertiVersoEuro(const ContestoAzienda& contesto, const QVariant& valore, const QVariant& cambio,
                         const std::optional<QString>& operatore, const std::optional<QString>& moneta, int arrotonda,
                         std::optional<int> decimali, int tabella);

// A value in euro converted into `moneta` (missing: gsMonetaDitta); the
// table is the lire one and the missing decimals are giDecImportiLire. A zero
// rate with the operator "*" leaves the value unchanged.
double ConvertiDaEuro(const ContestoAzienda& contesto, const QVariant& valore, const QVariant& cambio,
                      const std::optional<QString>& operatore, const std::optional<QString>& moneta, int arrotonda,
                      std::optional<int> decimali, int tabella);

// The three values of an amount: in lire, in euro and in the document
// currency, each rounded or passed through its price-rounding table as asked.
// Mode "M": `valore` is in lire (`monetaValore` "L") or in euro, and the
// document value is computed. Any other mode: `valore` is in the document
// currency `moneta` (missing: gsMonetaDitta); with `deriva` -1 the second of
// the lire and euro values is computed from the first one already rounded.
// Returns the value in the company currency (lire when gsMonetaDitta is the
// lira, euro otherwise).
double ConvertiValuta(const ContestoAzienda& contesto, const QVariant& valore, const QVariant& cambio,
                      const QString& operatore, const std::optional<QString>& moneta, double& valoreLire,
                      double& valoreEuro, double& valoreMoneta, int arrotondaLire, int arrotondaEuro,
                      int arrotondaMoneta, std::optional<int> decimaliLire, std::optional<int> decimaliEuro,
                      std::optional<int> decimaliMoneta, int tabellaLire, int tabellaEuro, const QString& modo,
                      const QString& monetaValore, int deriva);

// A lire value in euro, and a euro value in lire, with the settings of the target currency.
double ConvertiInEuro(const ContestoAzienda& contesto, const QVariant& valore, int tabella, int arrotonda,
                      std::optional<int> decimali = std::nullopt);
double ConvertiInLire(const ContestoAzienda& contesto, const QVariant& valore, int tabella, int arrotonda,
                      std::optional<int> decimali = std::nullopt);
