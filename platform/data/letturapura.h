#pragma once

#include <QString>

// Whether the statement `sql` only reads: a SELECT that takes no row lock
// (FOR UPDATE, FOR SHARE and their kinds), writes no table (INTO) and calls
// none of PostgreSQL's functions that act (sequences, settings, advisory
// locks, large objects, notifications). Taking it back leaves the
// transaction as it was before it, so its failure is undone by a savepoint
// made before any earlier read. A text that merely names one of those words
// (a column, a literal) counts as not only reading: the answer errs only
// towards a savepoint of its own.
bool LetturaPura(const QString& sql);
