/*
 * Checks the helpers that split an account code, build a VAT key and turn article levels into an
 * SQL condition. The level functions share the marker '~ç~', which stands for an absent level, and
 * take from the menu parameters whether levels are in use.
 */
#include "frame/arith/chiave_iva.h"
#include "frame/arith/livelli.h"
#include "frame/arith/separa_conto.h"
#include "frame/core/contestoazienda.h"
#include "tests/support/menuprova.h"

#include <gtest/gtest.h>

namespace {

TEST(SeparaConto, FormaSempliceESeparata)
{
    struct Caso {
        const char* codice;
        const char* gruppo;
        const char* mastro;
        const char* conto;
    } casi[] = {
        {"AB-CD-EFGHI", "AB", "CD", "EFGHI"},
        {"ABCDEFGHI", "AB", "CD", "EFGHI"},
        {"01-02", "01", "02", ""},
        {"A", "A", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : casi) {
        // Filled beforehand so that a part left untouched by the call would show up as "x".
        QString gruppo = QStringLiteral("x"), mastro = QStringLiteral("x"), conto = QStringLiteral("x");
        SeparaConto(QString::fromLatin1(c.codice), gruppo, mastro, conto);
        EXPECT_EQ(gruppo, QString::fromLatin1(c.gruppo)) << c.codice;
        EXPECT_EQ(mastro, QString::fromLatin1(c.mastro)) << c.codice;
        EXPECT_EQ(conto, QString::fromLatin1(c.conto)) << c.codice;
    }
}

TEST(ChiaveIva, CentroECompetenza)
{
    // The key is "C", the first value, "D", the second value; with both empty only the two letters
    // remain.
    EXPECT_EQ(ChiaveIva(QStringLiteral("AB"), QStringLiteral("CD")), QStringLiteral("CABDCD"));
    EXPECT_EQ(ChiaveIva(QString(), QString()), QStringLiteral("CD"));
}

TEST(Livelli, NormalizzaLivello)
{
    QString vuoto = QStringLiteral("   ");
    // There are two results: the return value is the marker for a blank level, while the variable
    // itself becomes empty. Only leading blanks are removed, so " M " becomes "M ".
    EXPECT_EQ(NormalizzaLivello(vuoto), QStringLiteral("~ç~"));
    EXPECT_EQ(vuoto, QString());
    QString taglia = QStringLiteral(" M ");
    EXPECT_EQ(NormalizzaLivello(taglia), QStringLiteral("M "));
    EXPECT_EQ(taglia, QStringLiteral("M "));
}

TEST(Livelli, FiltroLivelli)
{
    MenuProva menu;
    const ContestoAzienda contesto{.db = nullptr, .connessione = QString(), .menu = &menu};
    const QVariant l1(QStringLiteral("XL")), l2(QStringLiteral("Rosso"));
    const QString nessuno = QStringLiteral(" And Livello1 = '~ç~' And Livello2 = '~ç~'");

    menu.parametri[QStringLiteral("Mag.GesTaglie")] = QStringLiteral("N");
    // With the parameter at "N" both levels are treated as absent, whatever values and count are
    // passed.
    EXPECT_EQ(FiltroLivelli(contesto, 2, l1, l2), nessuno);

    menu.parametri[QStringLiteral("Mag.GesTaglie")] = QStringLiteral("s");
    EXPECT_EQ(FiltroLivelli(contesto, 2, l1, l2), QStringLiteral(" And Livello1 = 'XL' And Livello2 = 'Rosso'"));
    // The count says how many levels apply: with 1 the second becomes the marker although a value
    // was given.
    EXPECT_EQ(FiltroLivelli(contesto, 1, l1, l2), QStringLiteral(" And Livello1 = 'XL' And Livello2 = '~ç~'"));
    // The last flag brings in both levels even with count 0; in the next call the flag before it
    // prevails and neither is used.
    EXPECT_EQ(FiltroLivelli(contesto, 0, l1, l2, false, true),
              QStringLiteral(" And Livello1 = 'XL' And Livello2 = 'Rosso'"));
    EXPECT_EQ(FiltroLivelli(contesto, 2, l1, l2, true, true), nessuno);
    EXPECT_EQ(FiltroLivelli(contesto, 2, l1), QStringLiteral(" And Livello1 = 'XL' And Livello2 = '~ç~'"));
    // The apostrophe is doubled because the value is written inside an SQL literal.
    EXPECT_EQ(FiltroLivelli(contesto, 2, QStringLiteral("O'Neil")),
              QStringLiteral(" And Livello1 = 'O''Neil' And Livello2 = '~ç~'"));
}

}  // namespace
