#pragma once

#include <QString>
#include <QStringList>

class DbAzienda;

// The number a counting query gives (its column "n") on the company database
// `file`, opened for the call alone: what a test reads after a program ran.
long ContaNelDatabase(const QString& file, const QString& sql);
// The same for a figure ("n" as a number with decimals: a sum of amounts).
double NumeroNelDatabase(const QString& file, const QString& sql);
// Runs the statements, in order, on the company database `file`, opened for
// the call alone: what a test changes before a program runs.
void EseguiNelDatabase(const QString& file, const QStringList& istruzioni);

// The rows of a query, one text each, its columns joined by "|": Null "~",
// numbers to four decimals without trailing zeros, dates yyyy-MM-dd,
// booleans 1 or 0.
QStringList RigheInTesto(DbAzienda& db, const QString& conn, const QString& sql);
