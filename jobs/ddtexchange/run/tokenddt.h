#pragma once

#include <QString>
#include <QVariant>
#include <optional>

// Field tokens of the DDT exchange file turned into values, by the type code
// of the local column (2, 3 integers; 4, 5, 6 decimals; 7 dates; any other
// text). One conversion serves both passes of the import.
namespace TokenDdt {

// A text field: the token without its leading and trailing blanks (other
// white space stays), as the codes of the masters are compared.
QString Testo(const QString& token);

// A value as a message shows it: at most 60 characters, then "…".
QString Breve(const QString& valore);

// A decimal with "," or "." as separator (at most one), an optional sign and
// exponent: "12,5", "-0.25", "1E-05", "3,5e2". Nothing for anything else.
std::optional<double> Decimale(const QString& token);

// "dd/MM/yyyy", optionally followed by " HH:mm:ss"; a time alone "HH:mm:ss"
// (or "HH:mm"), with ":" or "." between its parts, on 30/12/1899. Impossible
// dates and times give nothing.
std::optional<QDateTime> Data(const QString& token);

// The value of a token for a column of type `tipo`: Null for an empty token;
// nothing (and `errore` the Italian reason) when the token is not a value of
// that type or is out of its range (an integer's, a single's, a currency
// amount's: what writing the value would refuse). Text columns take `Testo`.
std::optional<QVariant> Valore(const QString& token, int tipo, QString& errore);

}  // namespace TokenDdt
