#pragma once

#include <QString>

class DbAzienda;

// A company for the price recalculation at scale, on a database that has the
// schema: 100 customers on three price lists, 300 articles (every third sold
// in three sizes) with two list prices each, promotions, quantity discounts
// and discount tables, and `documenti` unprinted DDTs (kind "3") and as many
// unprinted invoices of year `anno`, ten article rows each, a row of a sized
// article with its three level rows. Everything in one transaction.
void ScriviAziendaRicalcolo(DbAzienda& db, const QString& conn, int anno, int documenti);

// The menu parameters the run reads for that company.
struct ParametriAziendaRicalcolo {
    static constexpr const char* ListinoPrincipale = "L0";
    static constexpr const char* GesTaglie = "S";
};
