#pragma once

#include <QString>

class DbAzienda;

// Adds `numero` invoiced DDTs (state "E") of the year `anno` to a company
// database, each with 10 rows, 15 level rows, 4 serial numbers and 2
// expenses: 32 rows per DDT. Written set-based from a table of numbers.
void ScriviDdtBench(DbAzienda& db, const QString& conn, int anno, int numero);
