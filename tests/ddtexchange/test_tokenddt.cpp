/*
 * Covers the two directions of DDT text conversion: tokens read into numbers, dates and column
 * values, and values written back as Italian text. The first three tests treat a token that cannot
 * be read as an ordinary outcome, an empty optional, so refusals sit in the same tables as good
 * values. The last test fixes the written forms exactly, because they must not vary with the
 * machine's locale.
 */
#include "jobs/ddtexchange/run/tokenddt.h"
#include "jobs/ddtexchange/run/valoreddt.h"
#include "platform/util/utilcomuni.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// Comma and point both count as the decimal separator, but a token may hold just one of them:
// "1.234,5" is refused instead of being read with a thousands separator.
TEST(TokenDdt, DecimaliConVirgolaOPuntoEdEsponente)
{
    const struct {
        const char* token;
        std::optional<double> atteso;
    } casi[] = {{"12,5", 12.5}, {"12.5", 12.5}, {"-0,25", -0.25}, {"1E-05", 0.00001}, {"3,5e2", 350.0},
                {",5", 0.5},    {"7", 7.0},     {"1.234,5", {}},  {"1,2,3", {}},      {"12,5x", {}},
                {"", {}},       {"E5", {}},     {"1 000", {}}};
    for (const auto& c : casi) EXPECT_EQ(TokenDdt::Decimale(QString::fromLatin1(c.token)), c.atteso) << c.token;
}

// A date alone gets midnight, and a time alone gets the day 30/12/1899, the zero day of OLE dates.
// A well-formed date can still be refused, as the year 0100 shows.
TEST(TokenDdt, DateEOre)
{
    const struct {
        const char* token;
        std::optional<QDateTime> atteso;
    } casi[] = {{"15/03/2024", QDateTime(QDate(2024, 3, 15), QTime(0, 0))},
                {"15/03/2024 08:30:05", QDateTime(QDate(2024, 3, 15), QTime(8, 30, 5))},
                {"08.30.05", QDateTime(QDate(1899, 12, 30), QTime(8, 30, 5))},
                {"17:45", QDateTime(QDate(1899, 12, 30), QTime(17, 45))},
                {"31/02/2024", {}},
                {"15/03/0100", {}},
                {"25:00:00", {}},
                {"2024-03-15", {}}};
    for (const auto& c : casi) EXPECT_EQ(TokenDdt::Data(QString::fromLatin1(c.token)), c.atteso) << c.token;
}

TEST(TokenDdt, InteriNeiLimitiDellaColonna)
{
    QString errore;
    EXPECT_EQ(TokenDdt::Valore("32767", TipoIntero, errore), QVariant(32767LL));
    // The first value past a signed 16-bit column; the same size of number passes below as
    // TipoLungo.
    EXPECT_FALSE(TokenDdt::Valore("32768", TipoIntero, errore));
    EXPECT_TRUE(errore.contains("32767"));
    EXPECT_EQ(TokenDdt::Valore("40000", TipoLungo, errore), QVariant(40000LL));
    EXPECT_FALSE(TokenDdt::Valore("1,5", TipoLungo, errore));
    // An empty token is a success that holds a null value, unlike a refusal, which holds nothing.
    EXPECT_EQ(TokenDdt::Valore("", TipoLungo, errore), QVariant());
    EXPECT_EQ(TokenDdt::Valore("a'b", TipoTesto, errore), QVariant(QStringLiteral("a'b")));
}

TEST(ValoreDdt, FormeItalianeIndipendentiDalLocale)
{
    EXPECT_EQ(ValoreDdt::Testo(12.5, false), "12,5");
    EXPECT_EQ(ValoreDdt::Testo(-4.75, false), "-4,75");
    EXPECT_EQ(ValoreDdt::Testo(0.00001, false), "0,00001");
    EXPECT_EQ(ValoreDdt::Testo(QDateTime(QDate(2024, 3, 15), QTime(0, 0)), false), "15/03/2024");
    EXPECT_EQ(ValoreDdt::Testo(QDateTime(QDate(2024, 3, 15), QTime(9, 5)), false), "15/03/2024 09:05:00");
    EXPECT_EQ(ValoreDdt::Testo(QDateTime(QDate(1899, 12, 30), QTime(9, 5)), false), "09:05:00");
    EXPECT_EQ(ValoreDdt::Testo(QVariant(), false), "");
    // The flag decides what a CR LF pair becomes: "~§" when true, a space when false. A lone CR
    // stays as it is in the second case.
    EXPECT_EQ(ValoreDdt::Testo(QStringLiteral("a\r\nb\tc"), true), QString::fromUtf8("a~§b c"));
    EXPECT_EQ(ValoreDdt::Testo(QStringLiteral("a\r\nb\rc"), false), QStringLiteral("a b\rc"));
}

}  // namespace
