/*
 * Checks the currency conversions, the price rounding and the currency lookup against the company
 * database that DbArith prepares. Expected amounts follow from the fixed 1936.27 lire to the euro,
 * from the rate and operator passed in, or from rows the test inserts itself. The code under test
 * also leans on process-wide globals (the lira code, the company currency, the loaded flags and
 * band lists), so a test that changes one must put it back or rely on SetUp.
 */
#include "frame/arith/arrotonda_prezzo.h"
#include "frame/arith/conversione_valuta.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/arith/leggi_moneta.h"
#include "tests/arith/db_arith.h"

namespace {

// The price-rounding tables are read once per run: each test starts unread.
class Valuta : public DbArith {
protected:
    void SetUp() override
    {
        DbArith::SetUp();
        // A flag left at 1 would make the next rounding keep the bands of an earlier test and miss
        // the rows that FasceDiArrotondamento inserts.
        giArrotLireCaricata = 0;
        giArrotEuroCaricata = 0;
    }
};

TEST_P(Valuta, LireEdEuro)
{
    const auto lira = std::optional<QString>(gsCodLira);
    EXPECT_EQ(ConvertiVersoEuro(Azienda(), 1936.27, QVariant(), std::nullopt, lira, -1, 2, 0), 1.0);
    EXPECT_EQ(ConvertiDaEuro(Azienda(), 1, QVariant(), std::nullopt, lira, -1, 0, 0), 1936.0);
    EXPECT_EQ(ConvertiInEuro(Azienda(), 1000000, 0, -1), 516.46);
    EXPECT_EQ(ConvertiInLire(Azienda(), 516.46, 0, -1), 1000006.0);                 // 1000006.0042
    EXPECT_EQ(ConvertiInEuro(Azienda(), 1000, 0, 0), 0.5164568991);                 // kept to 10 decimals
    // The amount may also be text with a decimal comma: 2,5 counts as 2.5.
    EXPECT_EQ(ConvertiInLire(Azienda(), QStringLiteral("2,5"), 0, -1, 0), 4841.0);  // 4840.675
}

TEST_P(Valuta, AltreMonete)
{
    const auto dollaro = std::optional<QString>(QStringLiteral("USD"));
    const auto dividi = std::optional<QString>(QStringLiteral("/"));
    const auto moltiplica = std::optional<QString>(QStringLiteral("*"));
    // The operator names the step towards the euro: "/" gives 110 / 1.1 = 100, "*" gives 110 * 0.5
    // = 55. ConvertiDaEuro takes the same operator and applies its inverse, so "*" with 3 gives
    // 100 / 3 = 33.33.
    EXPECT_EQ(ConvertiVersoEuro(Azienda(), 110, 1.1, dividi, dollaro, -1, 2, 0), 100.0);
    EXPECT_EQ(ConvertiVersoEuro(Azienda(), 110, 0.5, moltiplica, dollaro, -1, 2, 0), 55.0);
    // A zero or empty rate leaves the amount unchanged in both directions.
    EXPECT_EQ(ConvertiVersoEuro(Azienda(), 110, 0, dividi, dollaro, -1, 2, 0), 110.0);
    EXPECT_EQ(ConvertiVersoEuro(Azienda(), 110, QString(), dividi, dollaro, -1, 2, 0), 110.0);
    EXPECT_EQ(ConvertiDaEuro(Azienda(), 100, 1.1, dividi, dollaro, -1, 2, 0), 110.0);
    EXPECT_EQ(ConvertiDaEuro(Azienda(), 100, 0, moltiplica, dollaro, -1, 2, 0), 100.0);
    EXPECT_EQ(ConvertiDaEuro(Azienda(), 100, QString(), dividi, dollaro, -1, 2, 0), 100.0);
    EXPECT_EQ(ConvertiDaEuro(Azienda(), 100, 3, moltiplica, dollaro, -1, 2, 0), 33.33);
}

TEST_P(Valuta, ConvertiValuta)
{
    double lire = 0, euro = 0, documento = 0;
    // A euro document: with derive -1 the euro value comes back from the rounded lire.
    EXPECT_EQ(
        ConvertiValuta(Azienda(), 0.0051, 1, QStringLiteral("/"), QStringLiteral("euro"), lire, euro, documento, -1, -1,
                       0, std::nullopt, std::nullopt, std::nullopt, 0, 0, QStringLiteral("E"), QString(), -1),
        0.01);
    // 0.0051 * 1936.27 = 9.875 rounds to 10 lire, and 10 / 1936.27 = 0.00516 then rounds to 0.01
    // euro.
    EXPECT_EQ(lire, 10.0);
    EXPECT_EQ(euro, 0.01);
    EXPECT_EQ(documento, 0.01);
    ConvertiValuta(Azienda(), 0.0051, 1, QStringLiteral("/"), QStringLiteral("Euro"), lire, euro, documento, -1, -1, 0,
                   std::nullopt, std::nullopt, std::nullopt, 0, 0, QStringLiteral("E"), QString(), 0);
    EXPECT_EQ(euro, 0.0051);

    // A dollar document in mode "E".
    EXPECT_EQ(ConvertiValuta(Azienda(), 110, 1.1, QStringLiteral("/"), QStringLiteral("USD"), lire, euro, documento, -1,
                             -1, 0, std::nullopt, std::nullopt, std::nullopt, 0, 0, QStringLiteral("E"), QString(), 0),
              100.0);
    EXPECT_EQ(lire, 193627.0);
    EXPECT_EQ(documento, 110.0);

    // Mode "M": a lire value turned into the document currency.
    EXPECT_EQ(
        ConvertiValuta(Azienda(), 193627, 1.1, QStringLiteral("/"), QStringLiteral("USD"), lire, euro, documento, -1,
                       -1, -1, std::nullopt, std::nullopt, 2, 0, 0, QStringLiteral("M"), QStringLiteral("L"), 0),
        110.0);
    EXPECT_EQ(euro, 100.0);
    EXPECT_EQ(lire, 193627.0);

    // A lira company answers with the lire value.
    const QString prima = gsMonetaDitta;
    // The company currency is a global: left on the lira, it would make later tests answer in
    // lire. A failed EXPECT does not leave the test, so the restore below is still reached.
    gsMonetaDitta = gsCodLira;
    EXPECT_EQ(ConvertiValuta(Azienda(), 1, 1, QStringLiteral("/"), QStringLiteral("Euro"), lire, euro, documento, -1,
                             -1, 0, std::nullopt, std::nullopt, std::nullopt, 0, 0, QStringLiteral("E"), QString(), 0),
              1936.0);
    gsMonetaDitta = prima;
}

TEST_P(Valuta, FasceDiArrotondamento)
{
    Esegui(QStringLiteral("INSERT INTO ArrotEuro (FinoA, ValArrot, TipoArrot) VALUES (10, 0.05, 'A')"));
    Esegui(QStringLiteral("INSERT INTO ArrotEuro (FinoA, ValArrot, TipoArrot) VALUES (999999, 1, 'A')"));
    // FinoA is the upper limit of a band and ValArrot its step: 7.43 goes to the nearest 0.05,
    // 12.40 to the nearest whole. An amount above the last limit, such as 1234567.5, still rounds
    // to a whole.
    EXPECT_EQ(ArrotondaPrezzo(Azienda(), 7.43, QStringLiteral("E")), 7.45);
    EXPECT_EQ(ArrotondaPrezzo(Azienda(), 10, QStringLiteral("E")), 10.0);
    EXPECT_EQ(ArrotondaPrezzo(Azienda(), 12.40, QStringLiteral("E")), 12.0);
    EXPECT_EQ(ArrotondaPrezzo(Azienda(), 1234567.5, QStringLiteral("E")), 1234568.0);
    EXPECT_EQ(ConvertiVersoEuro(Azienda(), 14386.4861, QVariant(), std::nullopt, gsCodLira, 0, std::nullopt, -1), 7.45);
    EXPECT_EQ(gsTipoArrotEuro, QStringList({QStringLiteral("A"), QStringLiteral("A")}));

    // Read once: a band added later is not seen.
    Esegui(QStringLiteral("INSERT INTO ArrotEuro (FinoA, ValArrot, TipoArrot) VALUES (5, 1, 'S')"));
    EXPECT_EQ(ArrotondaPrezzo(Azienda(), 3.01, QStringLiteral("E")), 3.0);

    // An empty lire table rounds to the lire amount decimals.
    EXPECT_EQ(ArrotondaPrezzo(Azienda(), 1234.5, QStringLiteral("L")), 1235.0);
    EXPECT_EQ(ConvertiInLire(Azienda(), 1, -1, 0), 1936.0);
    EXPECT_EQ(gsTipoArrotLire, QStringList({QStringLiteral("Nessuno")}));
    EXPECT_EQ(giArrotLireCaricata, 1);
}

TEST_P(Valuta, LeggiMoneta)
{
    Esegui(QStringLiteral(
        "INSERT INTO Monete (Moneta, NumDec, NumDecGest, Operatore, Cee) VALUES ('L.', 0, 3, '/', 'S')"));
    int prezzi = -1, importi = -1;
    QString operatore, cee;
    EXPECT_EQ(LeggiMoneta(Azienda(), QStringLiteral("l."), &prezzi, &importi, &operatore, &cee), 0);
    EXPECT_EQ(prezzi, 3);
    EXPECT_EQ(importi, 0);
    EXPECT_EQ(cee, QStringLiteral("S"));
    // The return value depends on the outputs asked for: with the price pointer alone it is the
    // price decimals, with no pointer the amount decimals.
    EXPECT_EQ(LeggiMoneta(Azienda(), QStringLiteral("L."), &prezzi), 3);
    EXPECT_EQ(LeggiMoneta(Azienda(), QStringLiteral("L.")), 0);

    // An unknown code still fills the outputs, replacing what the lookup above left in them.
    EXPECT_EQ(LeggiMoneta(Azienda(), QStringLiteral("XYZ"), &prezzi, &importi, &operatore, &cee), 2);
    EXPECT_EQ(prezzi, 2);
    EXPECT_EQ(operatore, QStringLiteral("/"));
    EXPECT_EQ(cee, QStringLiteral("N"));
}

ISTANZIA_SU_MOTORE(Valuta);

}  // namespace
