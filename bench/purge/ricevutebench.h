#pragma once

#include <QString>

class DbAzienda;

// Adds `numero` received e-invoices of the year `anno`, printed and posted,
// to the staging tables of a company database, each with 1 general-data
// row, 10 rows, 2 VAT rows and 1 payment row: 15 rows per invoice. Written
// set-based from a table of numbers.
void ScriviRicevuteBench(DbAzienda& db, const QString& conn, int anno, int numero);
