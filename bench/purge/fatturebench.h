#pragma once

#include <QString>
#include <QStringList>

class DbAzienda;

// The numbers 1 to `numero` in a new table `tabella` (column N), doubled at
// each step: the source of the set-based generators of the benchmarks.
void ScriviTabellaNumeri(DbAzienda& db, const QString& conn, const QString& tabella, int numero);

// Runs `istruzioni` in one transaction over a table of numbers `tabella`
// from 1 to at least `numero` and 10, made before them and dropped after.
void ScriviConNumeri(DbAzienda& db, const QString& conn, const QString& tabella, int numero,
                     const QStringList& istruzioni);

// Adds `numero` invoices of the year `anno` to a company database, posted
// but one in ten only printed (Stato "S"), each with
// 10 rows, 15 level rows, 4 serial numbers, 10 e-invoice row records, 2
// expenses, 3 due dates, its e-invoice header and 2 accumulated-row links:
// 48 rows per invoice. Written set-based from a table of numbers, so that it
// is as quick through ODBC as on a database file.
void ScriviFattureBench(DbAzienda& db, const QString& conn, int anno, int numero);
