/*
 * Checks the text, number and comparison helpers of UtilComuni on fixed inputs, mostly through
 * tables of cases. Numbers are written and read the Italian way, with a dot between thousands and
 * a decimal comma. Null and empty inputs recur throughout, because each helper has its own rule
 * for them.
 */
#include "platform/util/utilcomuni.h"

#include <gtest/gtest.h>

namespace {

TEST(Testi, AllineaDaSempreLaLarghezzaEsatta)
{
    // "S" keeps the text at the left and pads after it, "D" pads in front, and the letter's case
    // does not matter. Text that is too long loses its end on either side: "1234567" at width 4
    // gives "1234" even with "D". An empty fill counts as a space.
    const struct {
        QVariant valore;
        int larghezza;
        const char* fill;
        const char* lato;
        const char* atteso;
    } casi[] = {
        {QString("ABC"), 5, " ", "S", "ABC  "},
        {QString("ABC"), 5, " ", "D", "  ABC"},
        {42, 6, "0", "D", "000042"},
        {QString("ABCDEFG"), 4, " ", "S", "ABCD"},
        {QString("1234567"), 4, "0", "D", "1234"},
        {QString(""), 3, "0", "D", "000"},
        {QVariant(), 2, " ", "S", "  "},
        {12.5, 6, " ", "d", "  12,5"},
        {QString("x"), 3, "", "S", "x  "},
        {QString("x"), 0, " ", "S", ""},
    };
    for (const auto& c : casi)
        EXPECT_EQ(UtilComuni::Allinea(c.valore, c.larghezza, QString(c.fill), QString(c.lato)), QString(c.atteso))
            << c.atteso;
}

TEST(Testi, SostituisciDividiCercaIndietro)
{
    EXPECT_EQ(UtilComuni::Sostituisci("1.234,56", ",", ""), QStringLiteral("1.23456"));
    EXPECT_EQ(UtilComuni::Sostituisci("aXa", "x", "y"), QStringLiteral("aXa"));
    // An empty search text leaves the input unchanged.
    EXPECT_EQ(UtilComuni::Sostituisci("abc", "", "z"), QStringLiteral("abc"));
    EXPECT_EQ(UtilComuni::Sostituisci(QString("riga 1\r\nriga 2"), "\r\n", "ç§"), QStringLiteral("riga 1ç§riga 2"));
    EXPECT_EQ(UtilComuni::Sostituisci(1234.5, "\r\n", "ç§"), QStringLiteral("1234,5"));
    EXPECT_EQ(UtilComuni::Sostituisci(QVariant(), "\r\n", "ç§"), QString());

    // Empty fields at the end are kept, so the two closing tabs give two empty elements; an empty
    // text gives no elements at all.
    EXPECT_EQ(UtilComuni::Dividi("CampiAgg:\tT:Colore\t8\t\t", "\t"),
              (QStringList{"CampiAgg:", "T:Colore", "8", "", ""}));
    EXPECT_TRUE(UtilComuni::Dividi("", "+").isEmpty());
    EXPECT_EQ(UtilComuni::Dividi("10+5", "+"), (QStringList{"10", "5"}));

    // Positions count from 1 and 0 means not found. The match must end at or before the start
    // position: from 9 the "bc" at 8 fits, from 8 it would end at 9, so the one at 5 is returned.
    // A start of -1 means the end of the text, and a last argument of 1 ignores case.
    EXPECT_EQ(UtilComuni::CercaIndietro(9, "abcabcabc", "bc", 0), 8);
    EXPECT_EQ(UtilComuni::CercaIndietro(8, "abcabcabc", "bc", 0), 5);
    EXPECT_EQ(UtilComuni::CercaIndietro(-1, "abcABC", "bc", 1), 5);
    EXPECT_EQ(UtilComuni::CercaIndietro(-1, "abcABC", "BC", 0), 5);
    EXPECT_EQ(UtilComuni::CercaIndietro(6, "abcabc", "zz", 0), 0);
}

TEST(Testi, MascheraEFormatoNumero)
{
    // "0" writes all the decimals asked for, while "^" drops trailing zeros, so 1234.5 with three
    // decimals gives "1.234,5". Halves round away from zero, and 2.675 must give 2,68 although its
    // binary value lies slightly below the half. With "#,###" a zero becomes an empty text, which
    // ConvDouble reads back as 0.
    const struct {
        QVariant valore;
        int decimali;
        const char* maschera;
        const char* cifra;
        const char* atteso;
        double riletto;
    } casi[] = {
        {1234.5, 2, "#,##0", "0", "1.234,50", 1234.5},
        {1234.5, 3, "#,###", "^", "1.234,5", 1234.5},
        {2.675, 2, "#,##0", "0", "2,68", 2.68},
        {-1234567.125, 2, "#,##0", "0", "-1.234.567,13", -1234567.13},
        {0.0, 2, "#,###", "^", "", 0},
        {0.5, 2, "#,###", "^", ",5", 0.5},
        {-0.5, 2, "#,###", "^", "-,5", -0.5},
        {0.0, 2, "#,##0", "0", "0,00", 0},
        {1000.0, 0, "#,##0", "0", "1.000", 1000},
        {QString("12,3456"), 2, "#,##0", "0", "12,35", 12.35},
        {QVariant(), 2, "#,##0", "0", "0,00", 0},
    };
    for (const auto& c : casi) {
        const QString testo = UtilComuni::Maschera(c.valore, c.decimali, QString(c.maschera), QString(c.cifra));
        EXPECT_EQ(testo, QString::fromUtf8(c.atteso));
        // The price searches read the text back as the rounded value.
        EXPECT_DOUBLE_EQ(UtilComuni::ConvDouble(testo), c.riletto) << c.atteso;
    }
    // Six optional decimals round the value to 1234.567890, and the final zero is then dropped.
    EXPECT_EQ(UtilComuni::FormatoNumero(1234.5678901, "#,###.^^^^^^"), QStringLiteral("1.234,56789"));
    EXPECT_EQ(UtilComuni::FormatoNumero(3, "#,##0.00"), QStringLiteral("3,00"));
}

TEST(Testi, ContoConEsenzaSeparatori)
{
    // Digits are grouped as 2-2-6. Separators already there are not doubled, and a short code gets
    // no trailing dash.
    EXPECT_EQ(UtilComuni::FormatoNumero(QString("0102000123"), "conto"), QStringLiteral("01-02-000123"));
    EXPECT_EQ(UtilComuni::FormatoNumero(QString("01-02-000123"), "Conto"), QStringLiteral("01-02-000123"));
    EXPECT_EQ(UtilComuni::FormatoNumero(QString("0102"), "conto"), QStringLiteral("01-02"));
    EXPECT_EQ(UtilComuni::TogliMaschera("01-02-000123", "Conto"), QStringLiteral("0102000123"));
    EXPECT_EQ(UtilComuni::TogliMaschera("0102000123", "conto"), QStringLiteral("0102000123"));
}

TEST(Confronti, MinimoEMassimoSaltanoIValoriAssenti)
{
    // The large number wins only when nothing else is present, as the next line shows.
    EXPECT_EQ(UtilComuni::Minimo({QVariant(), 99999999999999.0, 500.0}).toDouble(), 500.0);
    EXPECT_EQ(UtilComuni::Minimo({QVariant(), 99999999999999.0}).toDouble(), 99999999999999.0);
    EXPECT_EQ(UtilComuni::Minimo({QString(""), 0.0, 99999999999999.0}).toDouble(), 0.0);
    EXPECT_EQ(UtilComuni::Massimo({-3.5, 0}).toDouble(), 0.0);
    // Texts that hold numbers compare as numbers; in text order "9" would win.
    EXPECT_EQ(UtilComuni::Massimo({QString("9"), QString("10")}).toString(), QStringLiteral("10"));
    EXPECT_EQ(UtilComuni::Massimo({QDate(2026, 1, 2), QDate(2025, 12, 31)}).toDate(), QDate(2026, 1, 2));
    EXPECT_FALSE(UtilComuni::Minimo({QVariant(), QString(" ")}).isValid());
}

TEST(Confronti, ConfrontaDateDice1SoloPerUnIntervalloDiscendente)
{
    // Tipo 3 compares as numbers, 7 as dates and 8 as text without regard to case. An empty side,
    // including a date box holding only its slashes, gives 0, and a value that cannot be converted
    // gives -1.
    const struct {
        const char* primo;
        const char* secondo;
        int tipo;
        int atteso;
    } casi[] = {
        {"10", "9", 3, 1},
        {"9", "10", 3, 0},
        {"10", "10", 3, 0},
        {"", "5", 3, 0},
        {"5", "", 3, 0},
        {"1.000", "999", 3, 1},
        {"x", "5", 3, -1},
        {"02/01/2026", "01/01/2026", 7, 1},
        {"01/01/2026", "02/01/2026", 7, 0},
        {"31/12/2025", "", 7, 0},
        {"  /  /    ", "01/01/2026", 7, 0},
        {"32/01/2026", "01/01/2026", 7, -1},
        {"b", "A", 8, 1},
        {"a", "B", 8, 0},
        {"FT", "ft", 8, 0},
    };
    for (const auto& c : casi)
        EXPECT_EQ(UtilComuni::ConfrontaDate(QString(c.primo), QString(c.secondo), c.tipo), c.atteso)
            << c.primo << " / " << c.secondo;
}

TEST(Confronti, QuozienteETipoCampo)
{
    EXPECT_DOUBLE_EQ(UtilComuni::Quoziente(100, 8), 12.5);
    // Dividing by zero gives 0 instead of infinity.
    EXPECT_DOUBLE_EQ(UtilComuni::Quoziente(100, 0), 0);
    EXPECT_EQ(UtilComuni::TipoCampo(6), QStringLiteral("6"));
    EXPECT_EQ(UtilComuni::TipoCampo(12), QStringLiteral("8"));
}

}  // namespace
