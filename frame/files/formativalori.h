#pragma once

#include "platform/util/currency.h"

#include <QDate>
#include <QString>
#include <QVariant>

class Cursore;

// Value forms of the record files, computed from the value and never through
// the machine's locale.
namespace FormatoValori {

// Invariant number: a blank before zero and positive values, "-" before
// negative ones, "." as decimal point, no grouping, no trailing zeros, no
// point for whole values: " 1234.5", "-1", " 0", " 0.5".
QString NumeroInvariante(Currency valore);
// A double (an exchange rate) to 15 significant digits in the same form.
QString NumeroInvariante(double valore);
// A database value: doubles as doubles, anything else as an exact decimal; Null is 0.
QString NumeroInvariante(const QVariant& valore);

// The plain form of a database value: as the program writes it in text
// (texts as stored, Italian decimals "12,5", dates "dd/mm/yyyy"); Null empty.
QString Semplice(const QVariant& valore);
// The same of a column of the cursor's current row, by index or by name.
QString Semplice(const Cursore& riga, int colonna);
QString Semplice(const Cursore& riga, const QString& colonna);

// Italian plain form: "," as decimal point, no grouping, no trailing zeros,
// no sign before positive values: "1234,5", "-3", "0".
QString NumeroItaliano(Currency valore);
QString NumeroItaliano(const QVariant& valore);

// The value rounded (halves away from zero) to `decimali` decimals and written
// with all of them: separator "," gives "12,50"; an empty separator writes the
// digits alone, the value in minor units: 3.5 -> "350", -1.25 -> "-125", 0 -> "000".
QString DecimaliFissi(Currency valore, int decimali, const QString& separatore);

// The amount of a ledger row as one signed number: the amount itself for a
// debit ("D", any case), its opposite for a credit or any other side, so that
// a credit of -10 reads as the debit of 10 it means.
Currency ImportoDareAvere(const QVariant& importo, const QString& dareAvere);

// The value in minor units (hundredths for 2 decimals), rounded halves away from zero.
qint64 UnitaMinori(Currency valore, int decimali = 2);

// A date in a numeric Qt format ("ddMMyyyy", "yyyyMMdd", "dd/MM/yyyy");
// `seVuota` for Null, an invalid date or the suite's empty date 01/01/100.
QString Data(const QVariant& valore, const QString& formato, const QString& seVuota = QString());

}  // namespace FormatoValori
