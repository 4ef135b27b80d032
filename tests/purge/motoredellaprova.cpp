#include "tests/support/databaseprova.h"

// The purge tests built into one executable only run on SQLite. An
// executable built once for each engine defines its own engine, which the
// linker takes before looking into this library for it.
Motore MotoreDellaProva()
{
    return Motore::Sqlite;
}
