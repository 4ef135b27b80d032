#pragma once

#include <QString>

class DbAzienda;
class MenuClient;

// The yardstick of the benchmark: the work of the price recalculation written
// as plain SQL with prepared statements: the same selection, per row the same
// promotion, list, quantity-discount and discount-table lookups and the same
// row updates, per sized row the same sums and main-row update, per document
// the same header updates and the same footer calculation, one transaction
// per document, the footer with the company's menu `menu`. Returns the rows
// it updated.
long RicalcolaConSql(DbAzienda& db, const QString& conn, MenuClient& menu, const QString& listinoPrincipale);
