#include "platform/data/stessalibreriasqlite.h"

// Linked into the data tests that run on Qt's statements: for the whole run
// the program's SQLite library reads as another than the one Qt's driver runs
// on, so that every SQLite connection falls back to Qt's statements.

namespace {

const SorgenteSqliteSimulata altraLibreria(QByteArrayLiteral("una libreria diversa da quella del driver di Qt"));

}  // namespace
