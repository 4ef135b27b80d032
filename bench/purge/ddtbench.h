#pragma once

#include <QString>

class DbAzienda;

// Adds `numero` DDTs of the year `anno` to a company database, invoiced
// (state "E") but one in ten only printed ("S"), each with 10 rows, 15 level rows, 4 serial numbers and 2
// expenses: 32 rows per DDT. Written set-based from a table of numbers.
void ScriviDdtBench(DbAzienda& db, const QString& conn, int anno, int numero);
