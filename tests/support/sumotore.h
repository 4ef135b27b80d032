#pragma once

#include "tests/support/databaseprova.h"

#include <gtest/gtest.h>
#include <memory>

// Base of the tests that run on each database engine and make their own
// companies. The engine comes from the test executable
// (CARDELLO_MOTORE_PROVA): the SQLite build is labelled db, the PostgreSQL
// build odbc, and the latter skips when no server is configured.
class MotoreDisponibile : public ::testing::TestWithParam<Motore> {
protected:
    void SetUp() override
    {
        if (!DatabaseProva::Disponibile(GetParam())) GTEST_SKIP() << "CARDELLO_ODBC_CONNECT non impostata";
    }
};

// MotoreDisponibile where every test gets a fresh database.
class SuMotore : public MotoreDisponibile {
protected:
    void SetUp() override
    {
        MotoreDisponibile::SetUp();
        if (IsSkipped()) return;
        m_prova = std::make_unique<DatabaseProva>(GetParam());
    }

    DatabaseProva& Prova() { return *m_prova; }
    DbAzienda& Db() { return m_prova->Db(); }
    const QString& Conn() const { return m_prova->Conn(); }
    Dialetto DialettoDb() { return m_prova->Db().DialettoConn(m_prova->Conn()); }

private:
    std::unique_ptr<DatabaseProva> m_prova;
};

inline std::string NomeParametroMotore(const ::testing::TestParamInfo<Motore>& info)
{
    return NomeMotore(info.param).toStdString();
}

#define ISTANZIA_SU_MOTORE(Suite) \
    INSTANTIATE_TEST_SUITE_P(Motore, Suite, ::testing::Values(CARDELLO_MOTORE_PROVA), NomeParametroMotore)

// Test names show the engine's name.
inline void PrintTo(Motore motore, std::ostream* os)
{
    *os << NomeMotore(motore).toStdString();
}
