#pragma once

#include <QString>

class DbAzienda;

// The masters a DDT exchange file of the benchmark names: document type "BV",
// 50 customers 06 01 000001..000050, the sales account 08 01 000001, VAT
// "22", currency "Euro", payment "RD", expenses "TR" and "IN", unit "PZ", 50
// articles "ART1".."ART50" with the level groups "TG" (S M L XL) and "CO"
// (ROSSO BLU). A company with only these is the one that receives the file.
void ScriviAnagraficheDdtBench(DbAzienda& db, const QString& conn);

// Adds the masters and `numero` printed DDTs of the year `anno`, numbered from
// 1, not yet transferred, each with 2 expenses, 10 article rows and 2 level
// rows per row; every fifth DDT has a two-line note. Written set-based from a
// table of numbers, so that it is as quick through ODBC as on a file.
void ScriviAziendaDdtBench(DbAzienda& db, const QString& conn, int anno, int numero);
