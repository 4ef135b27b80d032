/*
 * Checks how FormatoValori turns amounts, numbers and dates into text. Most cases pair an input
 * with the literal text expected, and C supplies amounts parsed from decimal text. The numeric
 * cases cover sign, trailing zeros, rounding and the decimal mark; the date cases cover the
 * accepted variant types and the fallback text.
 */
#include "frame/files/formativalori.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Parsing text instead of a double lets a tie such as 0.005 be written as an exact decimal in the
// cases. A text that does not parse fails the test by name, but the run goes on with whatever c
// holds.
Currency C(const char* testo)
{
    Currency c;
    EXPECT_TRUE(Currency::fromText(QString::fromLatin1(testo), c)) << testo;
    return c;
}

TEST(FormatoValori, NumeroInvariante)
{
    // The machine's locale never changes the form.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // Zero and positive values carry a blank where the minus would stand, and trailing zeros go:
    // "1234.50" gives " 1234.5".
    const struct {
        const char* valore;
        const char* atteso;
    } casi[] = {{"22", " 22"},   {"1234.50", " 1234.5"}, {"0", " 0"},          {"-1", "-1"},
                {"0.5", " 0.5"}, {"-0.25", "-0.25"},     {"0.0001", " 0.0001"}};
    for (const auto& c : casi) EXPECT_EQ(FormatoValori::NumeroInvariante(C(c.valore)), QLatin1String(c.atteso));
    EXPECT_EQ(FormatoValori::NumeroInvariante(1936.27), QStringLiteral(" 1936.27"));
    // The double sum is slightly above 0.3, and that binary tail must not reach the text.
    EXPECT_EQ(FormatoValori::NumeroInvariante(0.1 + 0.2), QStringLiteral(" 0.3"));
    EXPECT_EQ(FormatoValori::NumeroInvariante(QVariant(1.123456)), QStringLiteral(" 1.123456"));
    EXPECT_EQ(FormatoValori::NumeroInvariante(QVariant()), QStringLiteral(" 0"));
    EXPECT_EQ(FormatoValori::NumeroInvariante(QVariant(QStringLiteral("-12.5000"))), QStringLiteral("-12.5"));
    // The default locale is shared by the whole process, so it must not stay Italian for later
    // tests.
    QLocale::setDefault(QLocale::c());
}

TEST(FormatoValori, ItalianoEDecimaliFissi)
{
    EXPECT_EQ(FormatoValori::NumeroItaliano(C("1234.5")), QStringLiteral("1234,5"));
    EXPECT_EQ(FormatoValori::NumeroItaliano(C("-3")), QStringLiteral("-3"));
    const struct {
        const char* valore;
        int decimali;
        const char* separatore;
        const char* atteso;
    } casi[] = {
        {"12.5", 2, ",", "12,50"}, {"0", 2, ",", "0,00"},   {"-0.5", 2, ",", "-0,50"}, {"3.5", 2, "", "350"},
        {"-1.25", 2, "", "-125"},  {"0", 2, "", "000"},     {"0.07", 2, "", "007"},    {"0.005", 2, "", "001"},
        {"-0.005", 2, "", "-001"}, {"0.004", 2, "", "000"}, {"7.6", 0, "", "8"},       {"1234.5", 2, "", "123450"},
    };
    // With an empty separator the digits run together but keep a digit before the decimals, so
    // 0.07 gives "007". Ties round away from zero: 0.005 gives "001" and -0.005 gives "-001",
    // while 0.004 gives "000".
    for (const auto& c : casi) {
        EXPECT_EQ(FormatoValori::DecimaliFissi(C(c.valore), c.decimali, QString::fromLatin1(c.separatore)),
                  QLatin1String(c.atteso))
            << c.valore;
    }
    EXPECT_EQ(FormatoValori::UnitaMinori(C("1234.5")), 123450);
    // -0.125 is -12.5 minor units, and the tie goes away from zero to -13.
    EXPECT_EQ(FormatoValori::UnitaMinori(C("-0.125")), -13);
}

TEST(FormatoValori, Date)
{
    const QVariant data(QDate(2024, 3, 7));
    EXPECT_EQ(FormatoValori::Data(data, QStringLiteral("ddMMyyyy")), QStringLiteral("07032024"));
    EXPECT_EQ(FormatoValori::Data(data, QStringLiteral("yyyyMMdd")), QStringLiteral("20240307"));
    EXPECT_EQ(FormatoValori::Data(data, QStringLiteral("dd/MM/yyyy")), QStringLiteral("07/03/2024"));
    EXPECT_EQ(FormatoValori::Data(QVariant(QStringLiteral("2024-03-07")), QStringLiteral("ddMMyyyy")),
              QStringLiteral("07032024"));
    EXPECT_EQ(FormatoValori::Data(QVariant(QDateTime(QDate(2024, 3, 7), QTime(10, 5))), QStringLiteral("ddMMyyyy")),
              QStringLiteral("07032024"));
    // A null date yields the third argument, here zeros that keep the width of the field.
    EXPECT_EQ(FormatoValori::Data(QVariant(), QStringLiteral("yyyyMMdd"), QStringLiteral("00000000")),
              QStringLiteral("00000000"));
    // Qt accepts the year 100 as a valid date, yet the expected text is empty.
    EXPECT_EQ(FormatoValori::Data(QVariant(QDate(100, 1, 1)), QStringLiteral("ddMMyyyy")), QString());
}

}  // namespace
