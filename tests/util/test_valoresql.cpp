/*
 * Checks that UtilComuni::ValoreSql turns a value and a field type into the right SQL literal for
 * SQLite, PostgreSQL and SQL Server, and raises ErroreRuntime for values it cannot convert. A
 * table of cases runs through one parameterised test, and further tests cover errors, the dialect
 * set for the process and a null character. The last test checks the text form of Currency against
 * an independent calculation and reads it back.
 */
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

struct CasoLiterale {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* nome;
    QVariant valore;
    // Decides the conversion, whatever kind of value comes in: the number 12.5 under tipo 8 is the
    // text '12,5', while the text "12,5" under tipo 5 is the number 12.5.
    int tipo;
    const char* sqlite;
    const char* postgres;
    // Text takes the N prefix here, and dates use the {d ...} and {ts ...} escapes.
    const char* sqlServer;
};

// GoogleTest finds this overload through the type's namespace and prints the case name on a
// failure, instead of the raw bytes of the struct.
void PrintTo(const CasoLiterale& c, std::ostream* os)
{
    *os << c.nome;
}

class LiteraliSql : public testing::TestWithParam<CasoLiterale> {};

TEST_P(LiteraliSql, PerDialetto)
{
    const CasoLiterale& c = GetParam();
    EXPECT_EQ(UtilComuni::ValoreSql(c.valore, c.tipo, Dialetto::Sqlite), QString::fromUtf8(c.sqlite));
    EXPECT_EQ(UtilComuni::ValoreSql(c.valore, c.tipo, Dialetto::Postgres), QString::fromUtf8(c.postgres));
    EXPECT_EQ(UtilComuni::ValoreSql(c.valore, c.tipo, Dialetto::SqlServer), QString::fromUtf8(c.sqlServer));
}

const QDate fineAnno(2026, 12, 31);

// Quotes are doubled and backslashes stay as they are. An empty text is '' under tipo 8 but Null
// under tipos 3 and 7. Tipo 2 rounds halves to the even number: 2.5 gives 2 and 3,5 gives 4. Dates
// are read day first, so 1/2/26 is 1 February 2026; a time of midnight is left out, and the date 1
// January 100 counts as empty.
INSTANTIATE_TEST_SUITE_P(
    Tipi, LiteraliSql,
    testing::Values(
        CasoLiterale{"TestoSemplice", QString("ABC"), 8, "'ABC'", "'ABC'", "N'ABC'"},
        CasoLiterale{"TestoConApici", QString("L'Aquila ''x"), 8, "'L''Aquila ''''x'", "'L''Aquila ''''x'",
                     "N'L''Aquila ''''x'"},
        CasoLiterale{"BarraRovesciataLetterale", QString("C:\\dati\\"), 8, "'C:\\dati\\'", "'C:\\dati\\'",
                     "N'C:\\dati\\'"},
        CasoLiterale{"MarcatoreAssente", QString::fromUtf8("~ç~"), 8, "'~ç~'", "'~ç~'", "N'~ç~'"},
        CasoLiterale{"TestoVuoto", QString(""), 8, "''", "''", "N''"},
        CasoLiterale{"TestoNullo", QVariant(), 8, "Null", "Null", "Null"},
        CasoLiterale{"NumeroComeTesto", QVariant(12.5), 8, "'12,5'", "'12,5'", "N'12,5'"},
        CasoLiterale{"Anno", QVariant(2026), 2, "2026", "2026", "2026"},
        CasoLiterale{"AnnoDaCasella", QString(" 2026 "), 2, "2026", "2026", "2026"},
        CasoLiterale{"InteroMetaPari", QVariant(2.5), 2, "2", "2", "2"},
        CasoLiterale{"InteroMetaDispari", QString("3,5"), 2, "4", "4", "4"},
        CasoLiterale{"LungoNegativo", QVariant(-123456), 3, "-123456", "-123456", "-123456"},
        CasoLiterale{"LungoRaggruppato", QString("1.234.567"), 3, "1234567", "1234567", "1234567"},
        CasoLiterale{"LungoVuoto", QString(""), 3, "Null", "Null", "Null"},
        CasoLiterale{"DoubleItaliano", QString("1.234,56"), 5, "1234.56", "1234.56", "1234.56"},
        CasoLiterale{"DoubleVirgola", QString("12,5"), 5, "12.5", "12.5", "12.5"},
        CasoLiterale{"DoubleBinario", QVariant(0.1), 5, "0.1", "0.1", "0.1"},
        CasoLiterale{"DoubleNegativo", QVariant(-0.75), 5, "-0.75", "-0.75", "-0.75"},
        CasoLiterale{"DoubleGrande", QVariant(1e15), 5, "1000000000000000", "1000000000000000", "1000000000000000"},
        CasoLiterale{"Singolo", QVariant(0.1f), 4, "0.1", "0.1", "0.1"},
        CasoLiterale{"Valuta", QVariant::fromValue(Currency::fromRaw(123456789)), 6, "12345.6789", "12345.6789",
                     "12345.6789"},
        CasoLiterale{"ValutaDaTesto", QString("-1.000,0001"), 6, "-1000.0001", "-1000.0001", "-1000.0001"},
        CasoLiterale{"Data", QVariant(fineAnno), 7, "'2026-12-31'", "DATE '2026-12-31'", "{d '2026-12-31'}"},
        CasoLiterale{"DataDaCasella", QString("31/12/2026"), 7, "'2026-12-31'", "DATE '2026-12-31'",
                     "{d '2026-12-31'}"},
        CasoLiterale{"DataAnnoBreve", QString("1/2/26"), 7, "'2026-02-01'", "DATE '2026-02-01'", "{d '2026-02-01'}"},
        CasoLiterale{"DataOra", QVariant(QDateTime(fineAnno, QTime(8, 5, 9))), 7, "'2026-12-31 08:05:09'",
                     "TIMESTAMP '2026-12-31 08:05:09'", "{ts '2026-12-31 08:05:09'}"},
        CasoLiterale{"DataOraMezzanotte", QVariant(QDateTime(fineAnno, QTime(0, 0))), 7, "'2026-12-31'",
                     "DATE '2026-12-31'", "{d '2026-12-31'}"},
        CasoLiterale{"FinePeriodoAperto", QString("31/12/9999"), 7, "'9999-12-31'", "DATE '9999-12-31'",
                     "{d '9999-12-31'}"},
        CasoLiterale{"DataVuota", QVariant(QDate(100, 1, 1)), 7, "Null", "Null", "Null"},
        CasoLiterale{"CasellaDataVuota", QString("  "), 7, "Null", "Null", "Null"}),
    [](const testing::TestParamInfo<CasoLiterale>& caso) { return std::string(caso.param.nome); });

struct CasoErrato {
    QVariant valore;
    int tipo;
    // The number expected in the exception: 13 where the value cannot be converted, 6 where it is
    // too large for its type.
    long numero;
};

TEST(LiteraliSql, ValoreNonConvertibileSollevaErroreChiaro)
{
    // "1.23,4" fails because its dot does not mark a group of three digits, and "1e5" because
    // exponents are not accepted. 40000 is too large for tipo 2, though tipo 3 takes 123456 in the
    // cases above. The last amount fits int64_t as it stands, but not once scaled to
    // ten-thousandths.
    const CasoErrato casi[] = {
        {QString("12a"), 3, 13},       {QString("1,2,3"), 5, 13},
        {QString("abc"), 2, 13},       {QString("31/02/2026"), 7, 13},
        {QString("1.23,4"), 6, 13},    {QString("40000"), 2, 6},
        {QString("3000000000"), 3, 6}, {QVariant(qInf()), 5, 13},
        {QString("1e5"), 5, 13},       {QString("999999999999999999"), 6, 6},
    };
    for (const CasoErrato& c : casi) {
        // EXPECT_THROW would check only the exception's type; catching it here gives access to its
        // number and description.
        try {
            const QString sql = UtilComuni::ValoreSql(c.valore, c.tipo, Dialetto::Sqlite);
            ADD_FAILURE() << "nessun errore per " << c.valore.toString().toStdString() << ": " << sql.toStdString();
        } catch (const ErroreRuntime& e) {
            EXPECT_EQ(e.numero(), c.numero) << c.valore.toString().toStdString();
            EXPECT_FALSE(e.descrizione().isEmpty());
        }
    }
}

TEST(LiteraliSql, UnCarattereNulloNonArrivaAllaIstruzione)
{
    // Code that treats the text as a C string would stop at the null character and lose everything
    // after it, including the closing quote.
    const QString testo = QStringLiteral("abc") + QChar(u'\0') + QStringLiteral("'; DROP TABLE x; --");
    EXPECT_THROW(UtilComuni::ValoreSql(testo, 8, Dialetto::Postgres), ErroreRuntime);
}

TEST(LiteraliSql, UsaIlDialettoDellaConnessione)
{
    // The dialect is state shared by the whole process and used by the form of ValoreSql without a
    // dialect argument. The test finishes on Sqlite, so that is what later callers find.
    UtilComuni::ImpostaDialetto(Dialetto::SqlServer);
    EXPECT_EQ(UtilComuni::ValoreSql(QString("a"), 8), QStringLiteral("N'a'"));
    UtilComuni::ImpostaDialetto(Dialetto::Sqlite);
    EXPECT_EQ(UtilComuni::ValoreSql(QString("a"), 8), QStringLiteral("'a'"));
}

}  // namespace

// An amount is written as its whole part, then its ten-thousandths without
// trailing zeros; the text reads back as the same amount.
TEST(LiteraliSql, ImportiScrittiComeIlLoroValore)
{
    const auto riferimento = [](int64_t raw) {
        const bool negativo = raw < 0;
        // Negating the smallest int64_t would overflow. Unsigned subtraction wraps instead and
        // gives its magnitude, 9223372036854775808.
        const uint64_t assoluto = negativo ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
        QString testo = QString::number(assoluto / 10000);
        if (const uint64_t frazione = assoluto % 10000; frazione != 0) {
            // Padding keeps the place of the digits: raw 10 gives "0010", then "001", hence 0.001.
            // The loop stops because a fraction other than zero has a digit other than 0.
            QString f = QString::number(frazione).rightJustified(4, u'0');
            while (f.endsWith(u'0')) f.chop(1);
            testo += u'.' + f;
        }
        return negativo ? u'-' + testo : testo;
    };
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937_64 caso(20261212);
    // Amounts around zero, with and without trailing zeros in the fraction, and both ends of the
    // range.
    QList<int64_t> valori{0,
                          1,
                          -1,
                          10,
                          -10,
                          5000,
                          -5000,
                          10000,
                          -10000,
                          1230,
                          -1230,
                          1234,
                          std::numeric_limits<int64_t>::max(),
                          std::numeric_limits<int64_t>::min()};
    for (int i = 0; i < 100000; ++i) {
        const int cifre = int(caso() % 19) + 1;
        int64_t limite = 1;
        for (int k = 0; k < cifre; ++k) limite *= 10;
        const int64_t v = int64_t(caso() % uint64_t(limite));
        valori << (caso() % 2 ? v : -v);
    }
    for (int64_t raw : valori) {
        const Currency c = Currency::fromRaw(raw);
        ASSERT_EQ(c.toString(), riferimento(raw)) << raw;
        // The smallest amount is checked only as text, since its magnitude is one more than the
        // largest int64_t.
        if (raw == std::numeric_limits<int64_t>::min()) continue;
        Currency letta;
        // fromText reports success as its result and puts the amount in letta; comparing raw
        // values shows that no ten-thousandth was lost.
        ASSERT_TRUE(Currency::fromText(c.toString(), letta)) << raw;
        ASSERT_EQ(letta.raw(), raw);
    }
}
