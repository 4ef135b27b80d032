#pragma once

#include <QString>

// The number a counting query gives (its column "n") on the company database
// `file`, opened for the call alone: what a test reads after a program ran.
long ContaNelDatabase(const QString& file, const QString& sql);
// The same for a figure ("n" as a number with decimals: a sum of amounts).
double NumeroNelDatabase(const QString& file, const QString& sql);
