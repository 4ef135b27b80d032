#pragma once

#include <QString>
#include <QVariant>

class RecDat;
struct ContestoAzienda;

// Reads fields of the VAT settlement summary IvaRiep of the company for a year
// and activity. `campi` holds a field name or a list of field names (an invalid
// element is left alone; a name beginning with "Null_" reads the column named
// by the rest keeping Null). Mode 0: the names are replaced by their values and
// the result is true; without a row they become empty texts and the result is
// false. Any other mode: the result is the value of the single field (or of
// element 0, the list being filled too), the empty text without a row, and a
// single name is left as it is. A year 0, an empty activity or an empty single
// name returns at once (false, or the empty text). Errors are shown to the user
// and the result is the empty text.
QVariant LeggiIvaRiep(const ContestoAzienda& contesto, QVariant& campi, int anno, const QString& attivita, int modo);

// Replaces the names in `campi` by the values of the current row of the recordset `nome`.
void LeggiCampiRecord(QVariant& campi, RecDat& recDat, const QString& nome);

// Makes `campi` (each element of a list) the empty text.
void SvuotaCampi(QVariant& campi);
