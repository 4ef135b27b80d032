#pragma once

#include <QString>
#include <QVariantList>

// Cascade discounts as typed on document rows: terms separated by "+" (a
// further discount) or "-" (a surcharge), decimal comma, blanks ignored
// around the terms: "10+5" is 14.5 %, "10-5" is 5.5 %.

// True when the text is well formed: only digits, "+", "-", blanks and
// commas, and no two signs in a row (blanks between them do not count). An
// empty text is well formed.
bool ControllaSconti(const QString& sconto);

// The overall percentage of the cascade applied after `inizio`, rounded to
// `decimali` decimals (-999: not rounded). A malformed text, or a term that
// is not a number, sets `errore` and returns `inizio`; an empty text returns
// `inizio` with `errore` false.
double CalcScontoCascata(const QString& sconto, bool& errore, double inizio, int decimali);

// The cascade text of a list of discounts: empty elements and "0" are
// skipped, elements that start with a sign are appended as they are, the
// others after a "+" (10, 5, -3, 0, "" give "10+5-3"). Numbers are written
// with a decimal comma.
QString ComponiSconti(const QVariantList& sconti);
