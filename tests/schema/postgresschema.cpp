/*
 * Runs the shared SchemaAzienda cases on the PostgreSQL dialect, as instance Postgres.
 */
#include "tests/schema/casischema.h"

INSTANTIATE_TEST_SUITE_P(Postgres, SchemaAzienda, ::testing::Values(Dialetto::Postgres),
                         [](const auto&) { return std::string("Postgres"); });
