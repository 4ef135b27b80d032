/*
 * Checks cascading discounts written as text, such as "10+5": their combined percentage, the check
 * on the characters typed, and the building of the text from separate values. Each term applies to
 * what the earlier ones left, and a minus sign makes a term a surcharge.
 */
#include "frame/arith/sconto_cascata.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

struct CasoCascata {
    const char* testo;
    double inizio;
    int decimali;
    double atteso;
    bool errore;
};

// "10+5" gives 100 - 90 x 95 / 100 = 14.5, and "10-5" gives 100 - 90 x 105 / 100 = 5.5. A start of
// 20 acts as an earlier discount: 100 - 80 x 90 / 100 = 28. Bad text returns the start value; -999
// turns rounding off.
const CasoCascata casiSconto[] = {
    {"10+5", 0, 6, 14.5, false},
    {"10-5", 0, 6, 5.5, false},
    {"50+50", 0, 6, 75, false},
    {"10", 0, 6, 10, false},
    {"10+", 0, 6, 10, false},
    {"+10", 0, 6, 10, false},
    {"10,5", 0, 6, 10.5, false},
    {"10 + 5", 0, 6, 14.5, false},
    {"33,333+33,333+33,333", 0, 6, 70.369926, false},  // 70.36992592...
    {"33,333+33,333+33,333", 0, -999, 100 - 66.667 * 66.667 / 100 * 66.667 / 100, false},
    {"10", 20, 6, 28, false},
    {"", 7, 6, 7, false},
    {"   ", 7, 6, 7, false},
    {"10++5", 3, 6, 3, true},
    {"10--5", 3, 6, 3, true},
    {"10+-5", 3, 6, 3, true},
    {"10 - + 5", 3, 6, 3, true},
    {"10a", 3, 6, 3, true},
    {"10.5", 3, 6, 3, true},
    {"10 5", 3, 6, 3, true},
    {"10,5,5", 3, 6, 3, true},
    {",+5", 3, 6, 3, true},
};

TEST(ScontoCascata, CasiTipici)
{
    for (const auto& c : casiSconto) {
        // Preset to the opposite of the expected value, so the call must write it.
        bool errore = !c.errore;
        const double risultato = CalcScontoCascata(QString::fromLatin1(c.testo), errore, c.inizio, c.decimali);
        EXPECT_DOUBLE_EQ(risultato, c.atteso) << "\"" << c.testo << "\"";
        EXPECT_EQ(errore, c.errore) << "\"" << c.testo << "\"";
    }
}

TEST(ScontoCascata, VirgolaDecimaleQualunqueSiaLaLinguaDellaMacchina)
{
    const QLocale prima;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    bool errore = true;
    EXPECT_EQ(CalcScontoCascata(QStringLiteral("12,5+10"), errore, 0, 6), 21.25);
    EXPECT_FALSE(errore);
    QLocale::setDefault(prima);
}

TEST(ScontoCascata, ControllaSconti)
{
    EXPECT_TRUE(ControllaSconti(QString()));
    EXPECT_TRUE(ControllaSconti(QStringLiteral("10 + 5,5 - 2")));
    // Passes here although the cascade rejects "10 5": this check is looser than the calculation.
    EXPECT_TRUE(ControllaSconti(QStringLiteral("10 5")));
    EXPECT_FALSE(ControllaSconti(QStringLiteral("10 - + 5")));
    EXPECT_FALSE(ControllaSconti(QStringLiteral("10%")));
    EXPECT_FALSE(ControllaSconti(QStringLiteral("10\t5")));
}

TEST(ScontoCascata, ComponiSconti)
{
    // Zeros and empty values are dropped, and a plus is added only where a term after the first
    // has no sign.
    EXPECT_EQ(ComponiSconti({10, 5, QStringLiteral("-3"), 0, QString()}), QStringLiteral("10+5-3"));
    EXPECT_EQ(ComponiSconti({QStringLiteral(" 0"), QString(), QVariant(), 0.0}), QString());
    EXPECT_EQ(ComponiSconti({QString(), QStringLiteral("+2"), 12.5, QStringLiteral("3,5")}),
              QStringLiteral("+2+12,5+3,5"));
}

}  // namespace
