#pragma once

#include "tests/support/giornaleprova.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

// Base of the kill tests that run once under each journal of a company file:
// the programs a test starts open their company with the journal of its
// parameter (the write-ahead log, the program's default, and the rollback
// journal, which shows a transaction left open in its file).
class SuGiornale : public ::testing::TestWithParam<GiornaleSqlite> {
protected:
    void SetUp() override { m_giornale.emplace(GetParam()); }
    void TearDown() override { m_giornale.reset(); }

    bool Rollback() const { return GetParam() == GiornaleSqlite::Rollback; }

private:
    std::optional<GiornaleDeiProcessi> m_giornale;
};

inline std::string NomeParametroGiornale(const ::testing::TestParamInfo<GiornaleSqlite>& info)
{
    return NomeGiornale(info.param);
}

#define ISTANZIA_SU_GIORNALI(Suite)                                                                             \
    INSTANTIATE_TEST_SUITE_P(Giornale, Suite, ::testing::Values(GiornaleSqlite::Wal, GiornaleSqlite::Rollback), \
                             NomeParametroGiornale)
