/*
 * Runs the shared SchemaAzienda cases on the SQLite dialect, as instance Sqlite.
 */
#include "tests/schema/casischema.h"

INSTANTIATE_TEST_SUITE_P(Sqlite, SchemaAzienda, ::testing::Values(Dialetto::Sqlite),
                         [](const auto&) { return std::string("Sqlite"); });
