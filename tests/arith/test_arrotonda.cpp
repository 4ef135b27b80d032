/*
 * Checks UtilComuni::ArrotondaValore on doubles and on Currency amounts against tables of expected
 * results, then on input it must refuse. The double table is about values whose binary form is not
 * quite the decimal written; the Currency table starts from text, so no double comes into it.
 */
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <gtest/gtest.h>

namespace {

struct CasoDouble {
    double valore;
    const char* modo;
    double passo;
    // The unit is the step times ten to this power: step 1 and exponent 2 take 1250 to 1300.
    // Without it the step alone counts: 7.43 / 0.05 = 148.6, so 149 steps, 7.45. Step 0 leaves the
    // value as it is.
    std::optional<int> esponente;
    double atteso;
};

// Doubles whose binary form lies just below or above the decimal they stand
// for must round as that decimal: 2.675 is stored as 2.67499999..., 2.2 as
// 2.2000000000000002, 0.1 + 0.2 as 0.30000000000000004.
const CasoDouble casiDouble[] = {
    {2.675, "A", 1, -2, 2.68},
    {1.005, "A", 1, -2, 1.01},
    {-2.675, "A", 1, -2, -2.68},
    {2.5, "A", 1, 0, 3},
    {-2.5, "A", 1, 0, -3},
    {2.4999, "A", 1, 0, 2},
    {2.2, "S", 1, -2, 2.2},
    {0.1 + 0.2, "S", 1, -2, 0.3},
    {2.201, "S", 1, -2, 2.21},
    {-2.201, "S", 1, -2, -2.2},
    {2.209, "I", 1, -2, 2.2},
    {-2.201, "I", 1, -2, -2.21},
    {2.209, "T", 1, -2, 2.2},
    {-2.209, "T", 1, -2, -2.2},
    {0.7 * 3, "I", 1, -1, 2.1},
    {1234567.885, "A", 1, -2, 1234567.89},
    {987654321.125, "A", 1, -2, 987654321.13},
    {7.43, "A", 0.05, std::nullopt, 7.45},
    {7.42, "A", 0.05, std::nullopt, 7.4},
    {7.32, "5", 0.1, std::nullopt, 7.3},
    {7.35, "5", 0.1, std::nullopt, 7.4},
    {-7.35, "5", 0.1, std::nullopt, -7.4},
    {12.40, "A", 1, std::nullopt, 12},
    {1249, "A", 1, 2, 1200},
    {1250, "A", 1, 2, 1300},
    {3.14159, "a", 1, -3, 3.142},
    {3.14159, "", 1, -3, 3.142},
    {3.14159, "A", 0, -3, 3.14159},
    {0.123456789, "A", 1, -8, 0.12345679},
};

TEST(ArrotondaValore, DoubleDecisoSulValoreDecimale)
{
    for (const auto& c : casiDouble) {
        // Compared exactly, without tolerance: the result must be the very double the literal
        // gives.
        EXPECT_EQ(UtilComuni::ArrotondaValore(c.valore, QString::fromLatin1(c.modo), c.passo, c.esponente), c.atteso)
            << c.valore << " " << c.modo << " passo " << c.passo;
    }
}

struct CasoCurrency {
    const char* valore;
    const char* modo;
    int esponente;
    const char* atteso;
};

// An exponent finer than the four decimals of a Currency changes nothing: 1.2345 at -8 stays
// 1.2345.
const CasoCurrency casiCurrency[] = {
    {"2.675", "A", -2, "2.68"},  {"-0.005", "A", -2, "-0.01"},  {"0.0049", "A", -2, "0"},
    {"2.2001", "S", -2, "2.21"}, {"-2.2001", "S", -2, "-2.2"},  {"-2.2001", "I", -2, "-2.21"},
    {"2.2099", "T", -2, "2.2"},  {"1.2345", "A", -8, "1.2345"}, {"922337203685.4775", "A", 0, "922337203685"},
};

TEST(ArrotondaValore, CurrencyEsatto)
{
    for (const auto& c : casiCurrency) {
        Currency valore, atteso;
        // ASSERT stops the test if a text cannot be read, instead of comparing amounts that were
        // never set.
        ASSERT_TRUE(Currency::fromText(QString::fromLatin1(c.valore), valore));
        ASSERT_TRUE(Currency::fromText(QString::fromLatin1(c.atteso), atteso));
        EXPECT_EQ(UtilComuni::ArrotondaValore(valore, QString::fromLatin1(c.modo), 1, c.esponente), atteso)
            << c.valore << " " << c.modo;
    }
}

TEST(ArrotondaValore, ModoSconosciutoEValoriNonFinitiSonoErrori)
{
    // Caught by hand because the number of the error is checked too, not only its type.
    try {
        UtilComuni::ArrotondaValore(1.5, QStringLiteral("X"), 1, 0);
        FAIL() << "atteso un errore";
    } catch (const ErroreRuntime& e) {
        EXPECT_EQ(e.numero(), 5);
    }
    EXPECT_THROW(UtilComuni::ArrotondaValore(std::numeric_limits<double>::infinity(), QStringLiteral("A"), 1, 0),
                 ErroreRuntime);
}

}  // namespace
