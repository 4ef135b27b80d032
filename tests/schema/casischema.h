#pragma once

#include "tests/schema/basedatiprova.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(Dialetto dialetto, std::ostream* os)
{
    *os << (dialetto == Dialetto::Postgres ? "Postgres" : "Sqlite");
}

// The schema tests, run on each backend: a fresh database with the company
// schema applied.
class SchemaAzienda : public ::testing::TestWithParam<Dialetto> {
protected:
    void SetUp() override;

    QSqlDatabase& Db() { return m_base->Db(); }
    Dialetto DialettoDb() const { return GetParam(); }
    BaseDatiProva& Base() { return *m_base; }

private:
    std::unique_ptr<BaseDatiProva> m_base;
};
