#pragma once

#include <QString>
#include <optional>

// Number texts in the program's Italian form and the plain decimal form
// "[-]digits[.digits]" that the conversions and literals work on. Nothing here
// depends on the machine's locale.
namespace NumeriTesto {

// The decimal form of a number text ("1.234,56" -> "1234.56", "12.5" ->
// "12.5", ",5" -> "0.5"); nullopt when the text is not a number.
std::optional<QString> Normalizza(const QString& testo);

// The shortest decimal form that reads back as the same double ("0.1", "12.5").
QString DaDouble(double valore);
// The same for a single-precision value.
QString DaFloat(float valore);

// A decimal form rounded to `decimali` decimals, halves away from zero or,
// with `metaPari`, to even; the result keeps exactly `decimali` decimals.
QString Arrotonda(const QString& decimale, int decimali, bool metaPari);

// A decimal form written the Italian way: "," before the decimals and, with
// `raggruppa`, "." between groups of three integer digits.
QString Italiano(const QString& decimale, bool raggruppa);

}  // namespace NumeriTesto
