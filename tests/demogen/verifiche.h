#pragma once

#include <QSqlDatabase>

// Checks, reading a generated company back, that its figures hold together;
// every mismatch is a test failure naming the document.

// Level rows: value = quantity × price less the discounts, to the cent; rows
// of articles with level groups: value and quantity = sums of their levels;
// other rows: no level row, value = quantity × price less the discounts;
// headers: goods, expenses, taxable, VAT per code and total; invoices:
// instalments add up to the total. `famiglia` is "Ddt" or "Fat".
void VerificaDocumenti(QSqlDatabase& db, const QString& famiglia);

// Transit entries: one per posted invoice, debit equal to credit in euro,
// the customer row for the invoice total, VAT lines for the invoice VAT.
void VerificaMovimenti(QSqlDatabase& db);
