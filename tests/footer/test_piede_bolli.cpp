#include "tests/footer/fixturepiede.h"

#include <gtest/gtest.h>

namespace {

using PiedeBolli = SuPiede;

// The stamp on exempt documents: 2.00 above 77.47 on an exempt code that
// takes it, with the stamp flag on; the stamp's own code is exempt, so the
// stamp also counts as exempt, and it is booked on the stamp's VAT code and
// account.
TEST_P(PiedeBolli, BolloSuDocumentiEsenti)
{
    const struct {
        const char* caso;
        double esente;
        const char* documento;
        const char* bolli;
        std::optional<QVariant> addBolli;
        const char* onlus;
        double bollo;
    } casi[] = {
        {"100.00", 100, "FT", "S", std::nullopt, "", 2},
        {"77.47 esatti", 77.47, "FT", "S", std::nullopt, "", 0},
        {"nota di credito", 100, "NC", "S", std::nullopt, "", -2},
        {"onlus", 100, "FT", "S", std::nullopt, "S", 0},
        {"bolli \"N\" passato", 100, "FT", "S", QVariant(QStringLiteral("N")), "", 0},
        {"bolli \"S\" passato", 100, "FT", "N", QVariant(QStringLiteral("s")), "", 2},
        {"testata senza bolli", 100, "FT", "N", std::nullopt, "", 0},
    };
    int numRif = 0;
    for (const auto& c : casi) {
        ++numRif;
        m_menu.parametri.insert(QStringLiteral("Fat.Onlus"), QString::fromLatin1(c.onlus));
        Testata(numRif, {{"Bolli", c.bolli}, {"FattDocumento", c.documento}});
        Riga(numRif, 1, QStringLiteral("E1"), c.esente);
        const auto piede = Calcola(numRif, c.addBolli);
        ASSERT_EQ(piede->oiNumErrori, 0) << piede->osErrori.toStdString();
        EXPECT_EQ(piede->odTotBolli, C(c.bollo)) << c.caso;
        EXPECT_EQ(piede->odTotFattura, C(c.esente + c.bollo)) << c.caso;
        EXPECT_EQ(piede->odTotEsente, C(c.esente + c.bollo)) << c.caso;
        EXPECT_EQ(piede->ogIve.obEsiste(QStringLiteral("E15")), c.bollo != 0) << c.caso;
    }
    const auto piede = Calcola(1);
    const scIva& bollo = piede->ogIve.ogIva(QStringLiteral("E15"));
    EXPECT_TRUE(bollo.obIvaBolli);
    EXPECT_TRUE(bollo.obIvaEsente);
    EXPECT_TRUE(piede->obBolliEsenti);
    EXPECT_EQ(bollo.odImpon, C(2));
    EXPECT_EQ(bollo.odCPImpon(QStringLiteral("0705000010"), false), C(2));
    EXPECT_EQ(piede->osContoBol, QStringLiteral("000010"));
}

// Lire documents read the lire columns; a third currency reads no stamp table.
TEST_P(PiedeBolli, ColonneDellaMoneta)
{
    Testata(1, {{"Bolli", "S"}, {"Moneta", "L."}});
    Riga(1, 1, QStringLiteral("E1"), 200000);
    Testata(2, {{"Bolli", "S"}, {"Moneta", "USD"}});
    Riga(2, 1, QStringLiteral("E1"), 100);
    EXPECT_EQ(Calcola(1)->odTotBolli, C(4000));
    EXPECT_EQ(Calcola(2)->odTotBolli, Currency());
}

// Bills of exchange: 12 per mille of the average instalment, rounded up to
// 0.10. Net 1,234.56 in 2 instalments: 617.28 × 12 ‰ = 7.407 -> 7.50, 15.00 in
// all. Without a rounding step the stamp is rounded up to the cent instead:
// 7.41, 14.82. A credit note takes no instalment stamps.
TEST_P(PiedeBolli, BolliSulleTratte)
{
    Testata(1, {{"Bolli", "S"}, {"Pagamento", "TR2"}});
    Riga(1, 1, QStringLiteral("E2"), 1234.56);
    Testata(2, {{"Bolli", "S"}, {"Pagamento", "TR2"}, {"FattDocumento", "NC"}});
    Riga(2, 1, QStringLiteral("E2"), 1234.56);

    auto piede = Calcola(1);
    ASSERT_EQ(piede->oiNumErrori, 0) << piede->osErrori.toStdString();
    EXPECT_EQ(piede->odTotBolli, C(15));
    EXPECT_EQ(piede->odTotFattura, C(1249.56));
    EXPECT_EQ(piede->odTotEsente, C(1249.56));
    EXPECT_EQ(piede->odTotPagare, C(1249.56));
    EXPECT_EQ(Calcola(2)->odTotBolli, Currency());

    Esegui(QStringLiteral("UPDATE TaBolli SET Arrotond = 0"));
    piede = Calcola(1);
    ASSERT_EQ(piede->oiNumErrori, 0) << piede->osErrori.toStdString();
    EXPECT_EQ(piede->odTotBolli, C(14.82));

    // The second bracket's stamp is the least per instalment.
    Esegui(QStringLiteral("UPDATE TaBolli SET Bollo2RB = 9"));
    EXPECT_EQ(Calcola(1)->odTotBolli, C(18));
}

// Bank receipts: the first bracket whose limit holds the average instalment
// plus the bracket's own stamp. 150.00: 151 > 100, 152 <= 200: 2.00.
// 198.50: 200.50 > 200, 201.50 <= 300: 3.00. 1,000.00: only the fifth,
// without limit: 5.00.
TEST_P(PiedeBolli, BolliSulleRicevuteBancarie)
{
    const struct {
        double netto;
        double bollo;
    } casi[] = {{50, 1}, {150, 2}, {198.50, 3}, {1000, 5}};
    int numRif = 0;
    for (const auto& c : casi) {
        ++numRif;
        Testata(numRif, {{"Bolli", "S"}, {"Pagamento", "RB1"}});
        Riga(numRif, 1, QStringLiteral("E2"), c.netto);
        EXPECT_EQ(Calcola(numRif)->odTotBolli, C(c.bollo)) << c.netto;
    }
}

// A bill-stamp row of the document defines the stamp of bills of exchange:
// 1.25 % of each instalment, rounded up ("S") to 0.10, at least 1.00. Net
// 1,000.00 in two monthly instalments of 500.00: 6.25 -> 6.30 each, 12.60 in
// all, booked on the row's VAT code and the expense's account. With a payment
// that is not by bills the row is passed over.
TEST_P(PiedeBolli, BolloDaRigaSpesa)
{
    MastroSpesa(QStringLiteral("TB"), {{"ImportoLire", 0.1}, {"SoggScontoPagam", "S"}, {"ImportoMin", 1.0}});
    Inserisci(QStringLiteral("Pagamenti"),
              {{"Pagamento", "TS2"}, {"PagTipo", "TR"}, {"NumScad", 2}, {"Periodicita", "M"}, {"NumGGMM", 1}});
    Inserisci(QStringLiteral("PianoConti"), {{"Gruppo", "06"}, {"Mastro", "01"}, {"Conto", "000001"}});
    Testata(1, {{"Bolli", "S"}, {"Pagamento", "RD"}});
    Riga(1, 1, QStringLiteral("E2"), 1000);
    RigaSpesa(1, 1, QStringLiteral("TB"), {{"TipoAddebito", "T"}, {"Iva", "E15"}, {"Percentuale", 1.25}});
    auto piede = Calcola(1);
    EXPECT_EQ(piede->odTotSpese, Currency());
    EXPECT_EQ(piede->odTotBolli, Currency());
    EXPECT_FALSE(piede->ogIve.obEsiste(QStringLiteral("E15")));

    Esegui(QStringLiteral("UPDATE FatTest SET Pagamento = 'TS2'"));
    if (CalcolaScadenze(QStringLiteral("TS2"), 1000, 0).rate == 0)
        GTEST_SKIP() << "lo scadenzario non calcola ancora le rate";

    piede = Calcola(1);
    ASSERT_EQ(piede->oiNumErrori, 0) << piede->osErrori.toStdString();
    EXPECT_EQ(piede->oiSpeseScadNum(), 2);
    EXPECT_EQ(piede->odSpeseScad(1), 6.3);
    EXPECT_EQ(piede->odSpeseScad(2), 6.3);
    EXPECT_EQ(piede->odTotBolliScad, 12.6);
    EXPECT_EQ(piede->odTotBolli, C(12.60));
    EXPECT_EQ(piede->odTotFattura, C(1012.60));
    EXPECT_EQ(piede->odTotSpese, Currency());
    EXPECT_EQ(piede->osContoBol, QStringLiteral("000TB"));
    EXPECT_EQ(piede->ogIve.ogIva(QStringLiteral("E15")).odCPImpon(QStringLiteral("0405000TB"), true), C(12.60));
}

// A bill-stamp row not subject to the payment discount rounds the stamp to
// the nearest step: 1,220.00 in two bills of 610.00, 1.2 % of each is 7.32,
// 7.30 to the nearest 0.10; 14.60 in all. A schedule that cannot be computed
// (the customer is missing from the chart of accounts) adds no stamps and
// says so in the log.
TEST_P(PiedeBolli, BolloDaRigaSpesaNonScontata)
{
    MastroSpesa(QStringLiteral("TB"), {{"ImportoLire", 0.1}, {"SoggScontoPagam", "N"}});
    Inserisci(QStringLiteral("Pagamenti"),
              {{"Pagamento", "TS2"}, {"PagTipo", "TR"}, {"NumScad", 2}, {"Periodicita", "M"}, {"NumGGMM", 1}});
    Testata(1, {{"Bolli", "S"}, {"Pagamento", "TS2"}});
    Riga(1, 1, QStringLiteral("E2"), 1220);
    RigaSpesa(1, 1, QStringLiteral("TB"), {{"TipoAddebito", "T"}, {"Iva", "E15"}, {"Percentuale", 1.2}});

    auto piede = Calcola(1);
    EXPECT_EQ(piede->odTotBolli, Currency());
    EXPECT_EQ(piede->oiNumErrori, 1);
    EXPECT_TRUE(piede->osErrori.contains(QStringLiteral("Bolli delle tratte non calcolati")))
        << piede->osErrori.toStdString();
    EXPECT_TRUE(piede->osErrori.contains(QStringLiteral("Manca il cliente con codice :06-01-000001")))
        << piede->osErrori.toStdString();

    Inserisci(QStringLiteral("PianoConti"), {{"Gruppo", "06"}, {"Mastro", "01"}, {"Conto", "000001"}});
    piede = Calcola(1);
    ASSERT_EQ(piede->oiNumErrori, 0) << piede->osErrori.toStdString();
    EXPECT_EQ(piede->oiSpeseScadNum(), 2);
    EXPECT_EQ(piede->odSpeseScad(1), 7.3);
    EXPECT_EQ(piede->odSpeseScad(2), 7.3);
    EXPECT_EQ(piede->odTotBolli, C(14.60));
    EXPECT_EQ(piede->odTotFattura, C(1234.60));
}

ISTANZIA_SU_MOTORE(PiedeBolli);

}  // namespace
