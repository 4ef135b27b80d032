#include "platform/util/currency.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>

namespace {

// The amount a double stands for, read from its decimal form to 10 decimals
// and rounded to the ten-thousandth with halves to even: the reference for
// Currency::fromDouble, whatever shortcut it takes.
Currency DallaFormaDecimale(double valore)
{
    char testo[64];
    std::snprintf(testo, sizeof testo, "%.10f", valore);
    Currency c;
    Currency::fromText(QString::fromLatin1(testo), c);
    return c;
}

}  // namespace

TEST(CurrencyDaDouble, ComeLaFormaDecimaleVicinoEDistanteDaiMezzi)
{
    std::mt19937_64 caso(20261212);
    std::uniform_int_distribution<long long> decimillesimi(-200000000000LL, 200000000000LL);
    std::uniform_real_distribution<double> scarto(-0.6, 0.6);
    std::uniform_real_distribution<double> libero(-1e10, 1e10);
    for (int i = 0; i < 200000; ++i) {
        const long long n = decimillesimi(caso);
        // Amounts as sums and products leave them: near a ten-thousandth, near a half, and anywhere.
        const double vicini[] = {n / 10000.0,
                                 (n + 0.5) / 10000.0,
                                 (n + scarto(caso)) / 10000.0,
                                 std::nextafter(n / 10000.0, 1e300),
                                 (n + 0.5) / 10000.0 * 1.0000000000001,
                                 libero(caso)};
        for (double v : vicini) {
            ASSERT_EQ(Currency::fromDouble(v).raw(), DallaFormaDecimale(v).raw()) << std::fixed << v;
        }
    }
    for (double v : {0.0, -0.0, 2.675, -2.675, 1.00005, -1.00005, 0.00015, 999999999.99995, 1e9, -1e9}) {
        EXPECT_EQ(Currency::fromDouble(v).raw(), DallaFormaDecimale(v).raw()) << std::fixed << v;
    }
}
