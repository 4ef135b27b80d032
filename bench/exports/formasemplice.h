#pragma once

#include <QString>
#include <QVariant>

// How the plain sides of the export benchmarks write a value in their files,
// worked out here from the value itself, never through the machine's locale
// nor through the export kit of the program they are timed against.
namespace EsportazioniSemplici::FormaSemplice {

// The Italian text of a value as the plain sides read it (Righe): a text as
// it is, a whole number in digits, a double in its shortest exact decimals
// with "," for the point ("12,5"), a date as dd/mm/yyyy, with the time after
// a blank when it is not midnight; Null empty.
QString Italiana(const QVariant& valore);

// The invariant form of a number: a blank before zero and positive values,
// "-" before negative ones, "." as the point, no trailing zeros and no point
// for whole values (" 1234.5", "-1", " 0"). A double, such as an exchange
// rate, to 15 significant digits; an amount as its ten-thousandths.
QString Invariante(double valore);
QString InvarianteDecimillesimi(qint64 decimillesimi);
// A value as read: a double as a double, any other number as an exact amount.
QString Invariante(const QVariant& valore);

// An amount as ten-thousandths, the exact form the program keeps amounts in.
qint64 Decimillesimi(double valore);
qint64 Decimillesimi(const QVariant& valore);

// An amount in ten-thousandths rounded (halves away from zero) to `decimali`
// decimals and given in those units: 12.345 to 2 decimals is 1235.
qint64 Unita(qint64 decimillesimi, int decimali);

// An amount rounded to `decimali` decimals and written with all of them,
// `separatore` before them: "12,50"; with no separator the units alone,
// at least one digit more than the decimals ("000" for 0), "-" first when negative.
QString CifreFisse(qint64 decimillesimi, int decimali, const QString& separatore);

// A date in a numeric Qt format ("ddMMyyyy"); `seVuota` for Null, a value
// that is no date and the suite's empty date 01/01/100.
QString Data(const QVariant& valore, const QString& formato, const QString& seVuota = QString());

}  // namespace EsportazioniSemplici::FormaSemplice
