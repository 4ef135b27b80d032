#include "platform/data/separaletterali.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <thread>

// Which values of a statement become placeholders, and which stay as written.
TEST(SeparaLetterali, TabellaDeiCasi)
{
    const struct {
        const char* sql;
        const char* modello;  // null: not separated
        QVariantList valori;
    } casi[] = {
        {"Select * from T Where A = 'x' AND B = 12 AND C = 1.5",
         "Select * from T Where A = ? AND B = ? AND C = ?",
         {QStringLiteral("x"), 12LL, 1.5}},
        {"UPDATE T SET A = 'it''s', B = -3 WHERE K = 7",
         "UPDATE T SET A = ?, B = -? WHERE K = ?",
         {QStringLiteral("it's"), 3LL, 7LL}},
        {"Insert into T (A, B) Values ('', 1e3)", "Insert into T (A, B) Values (?, ?)", {QStringLiteral(""), 1000.0}},
        // Doubled quotes at either end of a text, or alone, and a name beyond ASCII beside a text.
        {"Update T Set A = '''a', B = 'b''', C = '''', Città = 'è' Where K = 'k'",
         "Update T Set A = ?, B = ?, C = ?, Città = ? Where K = ?",
         {QStringLiteral("'a"), QStringLiteral("b'"), QStringLiteral("'"), QStringLiteral("è"), QStringLiteral("k")}},
        // The select list, ORDER BY and GROUP BY keep their values; a subquery in WHERE does not.
        {"SELECT 'k' AS Tipo, sum(CASE WHEN Q > 0 THEN 1 ELSE 0 END) FROM T WHERE A = 'a' GROUP BY 1 ORDER BY 2, 'z'",
         "SELECT 'k' AS Tipo, sum(CASE WHEN Q > 0 THEN 1 ELSE 0 END) FROM T WHERE A = ? GROUP BY 1 ORDER BY 2, 'z'",
         {QStringLiteral("a")}},
        {"Select A From T Where B In (Select B From U Where C = 'c') Order By 1 Limit 5",
         "Select A From T Where B In (Select B From U Where C = ?) Order By 1 Limit ?",
         {QStringLiteral("c"), 5LL}},
        // An INSERT ... SELECT gives no result columns: its select list gives its values up, ORDER BY does not.
        {"Insert into L (A, B) Select 'x', (Select Max(N) + 1 From U) From T Where K = 4 Order By 1",
         "Insert into L (A, B) Select ?, (Select Max(N) + ? From U) From T Where K = ? Order By 1",
         {QStringLiteral("x"), 1LL, 4LL}},
        // Names, quoted names, comments, blobs and numbers run into names stay as written.
        {"Select * From \"0_Tab'\" Where [Col 1] = 'v' AND ProgrQta1 = 0x1F AND B = X'00' -- 'no'",
         "Select * From \"0_Tab'\" Where [Col 1] = ? AND ProgrQta1 = 0x1F AND B = X'00' -- 'no'",
         {QStringLiteral("v")}},
        {"Select * From T Where A = 99999999999999999999", "Select * From T Where A = 99999999999999999999", {}},
        {"Select * From T Where A = 007 Or A = 123456789012345678 Or A = 1234567890123456789",
         "Select * From T Where A = ? Or A = ? Or A = ?",
         {7LL, 123456789012345678LL, 1234567890123456789LL}},
        // Not separated: other statements, placeholders of their own, two statements, broken text.
        {"CREATE TABLE X (A INTEGER DEFAULT 0)", nullptr, {}},
        {"PRAGMA table_info('T')", nullptr, {}},
        {"Select * From T Where A = ?", nullptr, {}},
        {"Select * From T Where A = :a", nullptr, {}},
        {"Delete From T Where A = 1; Delete From U", nullptr, {}},
        {"Select * From T Where A = 'open", nullptr, {}},
        {"Select (A From T", nullptr, {}},
    };
    for (const auto& caso : casi) {
        const LetteraliSeparati esito = SeparaLetterali(QString::fromUtf8(caso.sql));
        EXPECT_EQ(esito.separati, caso.modello != nullptr) << caso.sql;
        EXPECT_EQ(esito.primaParola, PrimaParola(QString::fromUtf8(caso.sql))) << caso.sql;
        if (!caso.modello) continue;
        EXPECT_EQ(esito.modello, QString::fromUtf8(caso.modello)) << caso.sql;
        EXPECT_EQ(esito.valori, caso.valori) << caso.sql;
        for (const QVariant& v : esito.valori) EXPECT_FALSE(v.isNull()) << caso.sql;
    }
}

// The first word decides how a statement runs: comments and blanks before it
// are skipped and it is compared upper-cased, beyond ASCII too.
TEST(SeparaLetterali, PrimaParolaDopoCommentiInMaiuscolo)
{
    const std::pair<const char*, const char*> casi[] = {
        {"  -- nota\n\tupdate T Set A = 1", "UPDATE"},
        {"/* a */ /* b */Select 1", "SELECT"},
        {"vacuum", "VACUUM"},
        {"élan x", "ÉLAN"},
        {"(Select 1)", ""},
        {"", ""},
    };
    for (const auto& [sql, parola] : casi)
        EXPECT_EQ(PrimaParola(QString::fromUtf8(sql)), QString::fromUtf8(parola)) << sql;
}

namespace {

// The separation of a statement on a thread that has separated nothing yet.
LetteraliSeparati SeparazioneNuova(const QString& sql)
{
    LetteraliSeparati esito;
    std::thread([&] { esito = SeparaLetterali(sql); }).join();
    return esito;
}

}  // namespace

// A statement of the shape of one separated before is taken apart by that
// shape: the result must be the one of a whole scan, whatever stands where
// the values stood and in whatever order the statements come.
TEST(SeparaLetterali, UnaFormaGiaVistaDaLoStessoEsito)
{
    const char* modelli[] = {
        "Insert into T (A, B, C) Select A, B, C From U Where Anno = {} AND NumReg = {}",
        "Update ArticoliProg Set QtaScarico = {}, ValScarico = {} Where Anno = {} And Articolo = {}",
        "Update ArticoliProg Set QtaScarico = {} Where Anno = {}",
        "Delete from MovMagDettApp Where Anno = {} AND NumReg = {} AND RigReg = {}",
        "Delete from MovMagDettApp Where Anno = {} AND NumReg = {} -- 'nota'",
        "Select 'k' AS Tipo, A From Tabella Where A = {} Order By 1",
        "Select 'k' AS Tipo, A From Tabella Where A = {} ORDER BY 2, 'z'",
        "Select A From Tabella Where B In (Select B From U Where C = {}) Order By 1 Limit {}",
        "Select A From Tabella Where B In (Select B From U Where C = {})) Order By 1",
        "Select A From Tabella Where A = (S{})",
        "Select A From Tabella Group {} By 1",
        "Select A, {} From Tabella Where X={} and Y<>{}",
        "Insert into L (A, B) Values ({},{})",
        "Insert into L (A, B) Values ({}, {}); Delete from L",
        "Select * From T Where A = {}{}",
        "Select * From T Where A = '{}' And B = {}",
    };
    const char* valori[] = {"0",
                            "7",
                            "2024",
                            "-3",
                            "1.5",
                            ".5",
                            "1e3",
                            "2.5E-2",
                            "12abc",
                            "0x1F",
                            "99999999999999999999",
                            "1234567890123456789",
                            "'x'",
                            "''",
                            "'it''s'",
                            "''''",
                            "'a''''b'",
                            "'Città'",
                            "Anno2",
                            "?",
                            ":a",
                            "(1)",
                            "NULL",
                            "'unclosed",
                            "- 4",
                            "X'00'"};
    std::mt19937 caso(20261212);
    std::uniform_int_distribution<int> quale(0, int(std::size(valori)) - 1);
    QList<QString> testi;
    for (int giro = 0; giro < 40; ++giro) {
        for (const char* modello : modelli) {
            QString testo = QString::fromUtf8(modello);
            while (testo.contains(QStringLiteral("{}")))
                testo.replace(testo.indexOf(QStringLiteral("{}")), 2, QString::fromUtf8(valori[quale(caso)]));
            testi << testo;
        }
    }
    std::shuffle(testi.begin(), testi.end(), caso);
    for (const QString& sql : testi) {
        const LetteraliSeparati atteso = SeparazioneNuova(sql);
        const LetteraliSeparati esito = SeparaLetterali(sql);
        ASSERT_EQ(esito.separati, atteso.separati) << sql.toStdString();
        ASSERT_EQ(esito.primaParola, atteso.primaParola) << sql.toStdString();
        ASSERT_EQ(esito.modello, atteso.modello) << sql.toStdString();
        ASSERT_EQ(esito.valori, atteso.valori) << sql.toStdString();
        for (qsizetype i = 0; i < esito.valori.size(); ++i)
            ASSERT_EQ(esito.valori[i].metaType(), atteso.valori[i].metaType()) << sql.toStdString();
    }
}
