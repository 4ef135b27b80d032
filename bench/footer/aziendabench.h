#pragma once

#include <QSqlDatabase>

// Writes, in one transaction, the masters of a small company and `fatture`
// invoices of 2024 numbered from 1, each with 10 article rows over three VAT
// codes and two revenue accounts (some rows with cascade discounts) and two
// expense rows: a fixed transport charge on its own VAT code and a
// collection charge whose VAT follows the goods. Deterministic.
void ScriviAziendaBench(QSqlDatabase& db, int fatture);
