/*
 * Checks how texts and variants become doubles, integers, currency amounts and dates, and which
 * values count as empty. One table of number texts is run under the default locale and again under
 * two others, since the results must not depend on the machine's language. Integers and the fourth
 * decimal of currency round halves to the even neighbour, and results out of range throw. The last
 * test compares conversions from doubles with rounding done on their decimal text, over many
 * generated values.
 */
#include "platform/util/currency.h"
#include "platform/util/errore.h"
#include "platform/util/numeri_testo.h"
#include "platform/util/utilcomuni.h"

#include <QLocale>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

// One text with its three expected readings. A point followed by three digits groups thousands, so
// "1.234" is 1234, yet "0.500" is 0.5 and "12.5" is a decimal.
struct CasoNumero {
    const char* testo;
    double doppio;
    // Rounded with halves to even: 12,5 gives 12 and 13,5 gives 14.
    int32_t lungo;
    // Currency as text, with at most four decimals and no trailing zeros. 0,00005 is half a
    // ten-thousandth and goes to 0, while 0,00015 is one and a half and goes to 0.0002.
    const char* valuta;
};

// Italian texts, and the decimal form a database hands over, read the same.
const CasoNumero casiNumeri[] = {
    {"1.234,56", 1234.56, 1235, "1234.56"},
    {"-1.234,5", -1234.5, -1234, "-1234.5"},
    {"12,5", 12.5, 12, "12.5"},
    {"13,5", 13.5, 14, "13.5"},
    {",5", 0.5, 0, "0.5"},
    {"1.234", 1234, 1234, "1234"},
    {"1.234.567", 1234567, 1234567, "1234567"},
    {"12.5", 12.5, 12, "12.5"},
    {"12.5000", 12.5, 12, "12.5"},
    {"0.500", 0.5, 0, "0.5"},
    {"+7", 7, 7, "7"},
    {"  42  ", 42, 42, "42"},
    {"0,00005", 0.00005, 0, "0"},
    {"0,00015", 0.00015, 0, "0.0002"},
    {"2,675", 2.675, 3, "2.675"},
};

void verificaNumeri()
{
    for (const CasoNumero& c : casiNumeri) {
        const QString t = QString::fromUtf8(c.testo);
        EXPECT_DOUBLE_EQ(UtilComuni::ConvDouble(t), c.doppio) << c.testo;
        EXPECT_EQ(UtilComuni::ConvNumero(t), c.lungo) << c.testo;
        EXPECT_EQ(UtilComuni::ConvCurrency(t).toString(), QString::fromLatin1(c.valuta)) << c.testo;
    }
}

TEST(Conversioni, TestiItaliani)
{
    verificaNumeri();
}

TEST(Conversioni, IndipendentiDallaLinguaDellaMacchina)
{
    const QLocale prima;
    // Copied into a string because the buffer setlocale returns may be overwritten by the next
    // call.
    const std::string numericPrima = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* nome : {"en_US", "de_DE"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(nome)));
        // The C library's locale too, where the machine has it installed.
        std::setlocale(LC_NUMERIC, (std::string(nome) + ".UTF-8").c_str());
        // en_US writes decimals with a point and de_DE with a comma; the same table must hold
        // under both.
        verificaNumeri();
        EXPECT_EQ(UtilComuni::ValoreSql(QString("1.234,5"), 5, Dialetto::Sqlite), QStringLiteral("1234.5"));
        EXPECT_EQ(UtilComuni::ValoreSql(QVariant(0.25), 5, Dialetto::Sqlite), QStringLiteral("0.25"));
        // The day comes first even under en_US: this is 3 April, not 4 March.
        EXPECT_EQ(UtilComuni::ConvData(QString("03/04/2026")), QDate(2026, 4, 3));
        EXPECT_EQ(UtilComuni::Maschera(1234.5, 2), QStringLiteral("1.234,50"));
    }
    // Both locales are process-wide, so leaving them changed would affect the tests that run
    // later. The checks above are all EXPECT, so a failed one still reaches these lines.
    std::setlocale(LC_NUMERIC, numericPrima.c_str());
    QLocale::setDefault(prima);
}

TEST(Conversioni, InteriArrotondanoLeMetaAlPari)
{
    const struct {
        QVariant valore;
        int16_t atteso;
    } casi[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-2.5, -2},
        {-3.5, -4},
        {2.51, 3},
        {QString("2,5"), 2},
        {QString("3,5"), 4},
        {QString("-0,5"), 0},
        {QString("32767"), 32767},
        {QString("-32.768"), -32768},
        {true, -1},
        {QVariant(), 0},
        {QString(""), 0},
    };
    // The second argument asks for the strict reading, which rejects text that is not a number;
    // null and empty text still give 0.
    for (const auto& c : casi)
        EXPECT_EQ(UtilComuni::ConvIntero(c.valore, true), c.atteso) << c.valore.toString().toStdString();
    EXPECT_THROW(UtilComuni::ConvIntero(QString("32768"), true), ErroreRuntime);
    // The range applies to the rounded value. 2147483647,5 goes to the even 2147483648, one past
    // the 32-bit maximum, while 2147483646,5 on the next line goes down to 2147483646 and fits.
    EXPECT_THROW(UtilComuni::ConvNumero(QString("2147483647,5")), ErroreRuntime);
    EXPECT_EQ(UtilComuni::ConvNumero(QString("2147483646,5")), 2147483646);
}

TEST(Conversioni, TestoNonNumerico)
{
    // A year box or an input box whose text is not a number reads as 0 ...
    EXPECT_EQ(UtilComuni::ConvIntero(QString("cinque"), false), 0);
    // ... while a value read from a file must not turn silently into 0.
    EXPECT_THROW(UtilComuni::ConvIntero(QString("cinque"), true), ErroreRuntime);
    // Rejected in turn: trailing letters, points that do not group by three, a sign with no digits
    // and a date variant.
    EXPECT_THROW(UtilComuni::ConvDouble(QString("12,3x")), ErroreRuntime);
    EXPECT_THROW(UtilComuni::ConvCurrency(QString("1.2.3")), ErroreRuntime);
    EXPECT_THROW(UtilComuni::ConvSingle(QString("-")), ErroreRuntime);
    EXPECT_THROW(UtilComuni::ConvNumero(QDate(2026, 1, 1)), ErroreRuntime);
    try {
        UtilComuni::ConvDouble(QString("abc"));
    } catch (const ErroreRuntime& e) {
        EXPECT_EQ(e.numero(), 13);
        EXPECT_TRUE(e.descrizione().contains(QStringLiteral("abc")));
    }
}

TEST(Conversioni, ValutaEsattaEGrandiImporti)
{
    // The raw value counts ten-thousandths in 64 bits, whose maximum is 922337203685477.5807. This
    // amount lies just below it, and the one on the next line just above.
    EXPECT_EQ(UtilComuni::ConvCurrency(QString("922.337.203.685.476,9999")).raw(), 9223372036854769999LL);
    EXPECT_THROW(UtilComuni::ConvCurrency(QString("922.337.203.685.478")), ErroreRuntime);
    // The binary sum is slightly more than 0.3; rounding to four decimals removes the excess.
    EXPECT_EQ(UtilComuni::ConvCurrency(0.1 + 0.2).toString(), QStringLiteral("0.3"));
    EXPECT_FLOAT_EQ(UtilComuni::ConvSingle(QString("0,1")), 0.1f);
}

TEST(Conversioni, Date)
{
    // Two-digit years split between 29 and 30: 29 reads as 2029, 30 as 1930. A time alone falls on
    // 30 December 1899.
    const struct {
        const char* testo;
        QDateTime attesa;
    } casi[] = {
        {"31/12/2026", QDateTime(QDate(2026, 12, 31), QTime(0, 0))},
        {"1/2/2026", QDateTime(QDate(2026, 2, 1), QTime(0, 0))},
        {"01-02-29", QDateTime(QDate(2029, 2, 1), QTime(0, 0))},
        {"01.02.30", QDateTime(QDate(1930, 2, 1), QTime(0, 0))},
        {"31122026", QDateTime(QDate(2026, 12, 31), QTime(0, 0))},
        {"311226", QDateTime(QDate(2026, 12, 31), QTime(0, 0))},
        {"2026-12-31", QDateTime(QDate(2026, 12, 31), QTime(0, 0))},
        {"29/02/2028 14:30", QDateTime(QDate(2028, 2, 29), QTime(14, 30))},
        {"05/06/2026 07:08:09", QDateTime(QDate(2026, 6, 5), QTime(7, 8, 9))},
        {"07:08:09", QDateTime(QDate(1899, 12, 30), QTime(7, 8, 9))},
        {"01/01/100", QDateTime(QDate(100, 1, 1), QTime(0, 0))},
    };
    for (const auto& c : casi) EXPECT_EQ(UtilComuni::ConvDataOra(QString(c.testo)), c.attesa) << c.testo;
    EXPECT_EQ(UtilComuni::ConvData(QString("05/06/2026 07:08")), QDate(2026, 6, 5));
    EXPECT_EQ(UtilComuni::ConvData(QString("")), UtilComuni::DataVuota());
    EXPECT_EQ(UtilComuni::ConvData(QVariant()), UtilComuni::DataVuota());
    // Day and month are not swapped to rescue 12/13/2026, a missing year is not filled in, and an
    // hour of 25 is an error although ConvData drops the time.
    for (const char* errata : {"29/02/2026", "32/01/2026", "12/13/2026", "31/12", "oggi", "1/1/2026 25:00"})
        EXPECT_THROW(UtilComuni::ConvData(QString(errata)), ErroreRuntime) << errata;
}

TEST(Conversioni, ControllaDataEFineMese)
{
    QString messaggio;
    EXPECT_EQ(UtilComuni::ControllaData(QStringLiteral("31/02/2026"), &messaggio), -657434);
    EXPECT_EQ(messaggio, QStringLiteral("Data non valida"));
    EXPECT_EQ(UtilComuni::ControllaData(QStringLiteral("")), 0);
    // Days are counted from 30 December 1899, so 1 January 1900 is day 2.
    EXPECT_EQ(UtilComuni::ControllaData(QStringLiteral("01/01/1900")), 2);
    EXPECT_EQ(UtilComuni::FineMese(QDate(2028, 2, 10)), QDate(2028, 2, 29));
    EXPECT_EQ(UtilComuni::FineMese(QDate(2026, 12, 31)), QDate(2026, 12, 31));
}

TEST(Conversioni, Vuoto)
{
    const struct {
        QVariant valore;
        // The type changes the answer: the text 01/01/100 is empty as type 7 but not as type 8.
        // Numeric zeros are not empty.
        int tipo;
        bool vuoto;
    } casi[] = {
        {QVariant(), 8, true},
        {QVariant(QMetaType::fromType<QString>()), 8, true},
        {QString(""), 8, true},
        {QString("   "), 8, true},
        {QString(" x "), 8, false},
        {QString("0"), 8, false},
        {0, 3, false},
        {0.0, 5, false},
        {QString("  /  /    "), 7, true},
        {QString("__/__/____"), 7, true},
        {QString("01/01/100"), 7, true},
        {QString("01/01/100"), 8, false},
        {QString("01/01/2026"), 7, false},
        {QDate(100, 1, 1), 7, true},
        {QDate(), 7, true},
        {QDate(2026, 1, 1), 7, false},
        {QDateTime(QDate(100, 1, 1), QTime(0, 0)), 7, true},
        {QVariantList{}, 8, true},
        {QVariantList{1}, 8, false},
    };
    for (const auto& c : casi)
        EXPECT_EQ(UtilComuni::Vuoto(c.valore, c.tipo, 1, false), c.vuoto)
            << c.valore.toString().toStdString() << " tipo " << c.tipo;
}

}  // namespace

// Numbers held by the variant convert as their decimal text would: the
// whole number, the ten-thousandths and the double of the text, halves to even.
TEST(Conversioni, NumeriComeIlLoroTestoDecimale)
{
    // The fixed seed repeats the same sequence at each run, so a failure can be reproduced.
    std::mt19937_64 caso(121226);
    // Counted in ten-thousandths, so the values reach 300000 either way.
    std::uniform_int_distribution<long long> decimillesimi(-3000000000LL, 3000000000LL);
    std::uniform_real_distribution<double> scarto(-0.6, 0.6);
    std::uniform_real_distribution<double> libero(-4e4, 4e4);
    const auto testo = [](double d) { return NumeriTesto::DaDouble(d); };
    for (int i = 0; i < 100000; ++i) {
        const long long n = decimillesimi(caso);
        // Aims at the rounding edges. For n = 12345 the first two values are 1.2345 and the tie
        // 1.23455, the third lies within 0.6 ten-thousandths of the first, and the next two are 1
        // and 1.5.
        const double valori[] = {n / 10000.0,
                                 (n + 0.5) / 10000.0,
                                 (n + scarto(caso)) / 10000.0,
                                 std::round(n / 10000.0),
                                 std::round(n / 10000.0) + 0.5,
                                 libero(caso)};
        for (double d : valori) {
            const QVariant v(d);
            const QString t = testo(d);
            // With four decimals kept, removing the point leaves the count of ten-thousandths:
            // 1.23455 rounds to 1.2346, which reads as 12346.
            ASSERT_EQ(UtilComuni::ConvCurrency(v).raw(), NumeriTesto::Arrotonda(t, 4, true).remove(u'.').toLongLong())
                << t.toStdString();
            ASSERT_EQ(UtilComuni::ConvDouble(v), d) << t.toStdString();
            // The generated values go far beyond 16 bits, where ConvIntero throws; ConvNumero
            // below has room for all of them.
            if (std::fabs(d) < 30000) {
                ASSERT_EQ(UtilComuni::ConvIntero(v), NumeriTesto::Arrotonda(t, 0, true).toLongLong())
                    << t.toStdString();
            }
            ASSERT_EQ(UtilComuni::ConvNumero(v), NumeriTesto::Arrotonda(t, 0, true).toLongLong()) << t.toStdString();
        }
    }
    EXPECT_EQ(UtilComuni::ConvCurrency(QVariant(qlonglong(-7))), Currency::fromInt(-7));
    EXPECT_EQ(UtilComuni::ConvCurrency(QVariant::fromValue(Currency::fromRaw(-123456789))).raw(), -123456789);
    // True converts to -1, as it does for integers.
    EXPECT_EQ(UtilComuni::ConvCurrency(QVariant(true)), Currency::fromInt(-1));
    EXPECT_EQ(UtilComuni::ConvNumero(QVariant(QMetaType::fromType<int>())), 0);
    EXPECT_EQ(UtilComuni::ConvIntero(QVariant(2.5)), 2);
    EXPECT_EQ(UtilComuni::ConvIntero(QVariant(-3.5)), -4);
    // 40000 exceeds 16 bits and 3e9 exceeds 32, so numeric variants are range-checked as texts
    // are.
    EXPECT_THROW(UtilComuni::ConvIntero(QVariant(qlonglong(40000))), ErroreRuntime);
    EXPECT_THROW(UtilComuni::ConvNumero(QVariant(3e9)), ErroreRuntime);
}
