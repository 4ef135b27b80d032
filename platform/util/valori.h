#pragma once

#include <QString>
#include <QVariant>
#include <optional>

// Shared readings of a variant for the utility operations.
namespace Valori {

bool Nullo(const QVariant& valore);

// Null as a bound value goes to the database: no value, a null value, a null
// text or binary, an invalid date, time or moment.
bool NulloLegato(const QVariant& valore);

// The variant as the program writes it in text: Italian decimals ("12,5"),
// dates "dd/mm/yyyy" (with the time when it is not midnight); Null is empty.
QString TestoValore(const QVariant& valore);

// The plain decimal form ("-1234.5") of a numeric variant or number text;
// nullopt for Null and an empty text. A value that is not a number raises
// ErroreRuntime 13 naming `operazione`.
std::optional<QString> FormaDecimale(const QVariant& valore, const QString& operazione);

// Raises ErroreRuntime 13 (a value that does not convert) or 6 (out of range).
[[noreturn]] void NonConvertibile(const QVariant& valore, const QString& operazione);
[[noreturn]] void FuoriIntervallo(const QVariant& valore, const QString& operazione);

}  // namespace Valori
