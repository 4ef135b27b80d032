#pragma once

#include <QString>

// The rows of the van-sales tests (neutral DDL for ApplicaDdl): customers of
// agents "7" and "8", articles with and without group and VAT row, price-list
// periods current and expired, special prices and group discounts. The main
// price list is "BASE".
QString AziendaVendita();
