#include "tests/footer/fixturepiede.h"

#include <gtest/gtest.h>

namespace {

using PiedeSpese = SuPiede;

const QString ContoTr = QStringLiteral("0405000TR");

// Percentage and weight rows within their limits (goods 1,234.56, 2 decimals):
// 10 % = 123.456 -> 123.46; a maximum of 100 caps it; a minimum of 150 lifts
// it; with both the minimum comes last and wins. Weight 12.5 × 0.80 = 10.00.
TEST_P(PiedeSpese, PercentualeEPeso)
{
    MastroSpesa(QStringLiteral("PC"), {{"TipoAddebito", "P"}});
    MastroSpesa(QStringLiteral("PS"), {{"TipoAddebito", "S"}});
    const struct {
        const char* spesa;
        Valori riga;
        double atteso;
    } casi[] = {
        {"PC", {{"Percentuale", 10.0}}, 123.46},
        {"PC", {{"Percentuale", 10.0}, {"ImportoMax", 100.0}}, 100},
        {"PC", {{"Percentuale", 10.0}, {"ImportoMin", 150.0}}, 150},
        {"PC", {{"Percentuale", 10.0}, {"ImportoMax", 100.0}, {"ImportoMin", 150.0}}, 150},
        {"PS", {{"Importo", 0.80}}, 10},
    };
    int numRif = 0;
    for (const auto& caso : casi) {
        ++numRif;
        Testata(numRif, {{"Peso", 12.5}});
        Riga(numRif, 1, QStringLiteral("22"), 1234.56);
        RigaSpesa(numRif, 7, QString::fromLatin1(caso.spesa), caso.riga);
        const auto piede = Calcola(numRif);
        ASSERT_EQ(piede->oiNumErrori, 0) << piede->osErrori.toStdString();
        EXPECT_EQ(piede->odTotSpese, C(caso.atteso)) << numRif;
        EXPECT_EQ(Currency::fromVariant(piede->ogSpesePerc.LeggiValore(QStringLiteral("7"))), C(caso.atteso)) << numRif;
        EXPECT_EQ(piede->ogIve.ogIva(QStringLiteral("22")).odCPSValSpese(QStringLiteral("0405000") + caso.spesa, false),
                  C(caso.atteso))
            << numRif;
    }
}

// A fixed amount of 5.00 is charged by the goods against the row's limits:
// between both; up to a lone minimum; from a lone maximum. A row not charged
// still opens its VAT line and account, with 0.
TEST_P(PiedeSpese, ImportoFissoEntroILimiti)
{
    MastroSpesa(QStringLiteral("TR"), {});
    const struct {
        double merce;
        double minimo;
        double massimo;
        bool addebitata;
    } casi[] = {
        {400, 500, 0, true},   {500, 500, 0, true},    {600, 500, 0, false},  {400, 0, 500, false},
        {500, 0, 500, true},   {600, 0, 500, true},    {99, 100, 500, false}, {100, 100, 500, true},
        {500, 100, 500, true}, {501, 100, 500, false}, {1, 0, 0, true},
    };
    int numRif = 0;
    for (const auto& c : casi) {
        ++numRif;
        Testata(numRif);
        Riga(numRif, 1, QStringLiteral("E2"), c.merce);
        RigaSpesa(numRif, 1, QStringLiteral("TR"),
                  {{"Importo", 5.0}, {"ImportoMin", c.minimo}, {"ImportoMax", c.massimo}});
        const auto piede = Calcola(numRif);
        ASSERT_EQ(piede->oiNumErrori, 0) << piede->osErrori.toStdString();
        EXPECT_EQ(piede->odTotSpese, c.addebitata ? C(5) : Currency())
            << c.merce << " " << c.minimo << " " << c.massimo;
        EXPECT_TRUE(piede->ogIve.ogIva(QStringLiteral("22")).obCPEsiste(ContoTr));
        EXPECT_EQ(piede->ogSpesePerc.Conta(), 0);
    }
}

// Rows with the same print reference add up; a discount already applied on
// the rows takes 2 % off a row subject to it at once (100.00 -> 98.00).
TEST_P(PiedeSpese, RiferimentiDiStampaEScontoSulleRighe)
{
    MastroSpesa(QStringLiteral("TR"), {{"RifStampa", "TRASP"}, {"SoggScontoPagam", "S"}});
    MastroSpesa(QStringLiteral("IM"), {{"RifStampa", "TRASP"}});
    Testata(1, {{"ScontoPag", "2"}, {"ScoPagSuDett", "S"}});
    Riga(1, 1, QStringLiteral("22"), 1000);
    RigaSpesa(1, 1, QStringLiteral("TR"), {{"Importo", 100.0}});
    RigaSpesa(1, 2, QStringLiteral("IM"), {{"Importo", 10.0}, {"Iva", "10"}});
    const auto piede = Calcola(1);
    ASSERT_EQ(piede->oiNumErrori, 0) << piede->osErrori.toStdString();
    EXPECT_EQ(piede->odTotSpese, C(108));
    EXPECT_EQ(Currency::fromVariant(piede->ogSpese.LeggiValore(QStringLiteral("trasp"))), C(108));
    EXPECT_EQ(piede->ogIve.odSValSpese(QStringLiteral("22")), C(98));
    EXPECT_EQ(piede->ogIve.odSValSpesePerSco(QStringLiteral("22")), Currency());
    EXPECT_EQ(piede->ogIve.odSValSpese(QStringLiteral("10")), C(10));
    EXPECT_EQ(piede->odTotImponibile, C(1108));
}

// Expenses whose VAT follows the goods, 100.00 over lines of 200.00 (22 %)
// and 100.00 (10 %): incidences 66.667 and 33.333, shares 66.67 and 33.33,
// each on the expense account of its line; the pooled line goes.
TEST_P(PiedeSpese, RipartizioneSulleRigheIva)
{
    MastroSpesa(QStringLiteral("TR"), {{"AddebitoIva", "R"}});
    Testata(1);
    Riga(1, 1, QStringLiteral("22"), 200);
    Riga(1, 2, QStringLiteral("10"), 100);
    RigaSpesa(1, 1, QStringLiteral("TR"), {{"Importo", 100.0}, {"Iva", QVariant()}});
    const auto piede = Calcola(1);
    ASSERT_EQ(piede->oiNumErrori, 0) << piede->osErrori.toStdString();
    EXPECT_FALSE(piede->ogIve.obEsiste(QStringLiteral("~§~Ç")));
    const scIva& iva22 = piede->ogIve.ogIva(QStringLiteral("22"));
    const scIva& iva10 = piede->ogIve.ogIva(QStringLiteral("10"));
    EXPECT_EQ(iva22.odIncid, C(66.667));
    EXPECT_EQ(iva10.odIncid, C(33.333));
    EXPECT_EQ(iva22.odSpeseRipart, C(66.67));
    EXPECT_EQ(iva10.odSpeseRipart, C(33.33));
    EXPECT_EQ(iva22.odImpon, C(266.67));
    EXPECT_EQ(iva22.odCPImpon(ContoTr, true), C(66.67));
    EXPECT_EQ(iva10.odCPImpon(ContoTr, false), C(33.33));
    EXPECT_EQ(piede->odTotImponibile, C(400));
    EXPECT_EQ(piede->odTotIva, C(58.67 + 13.33));
}

// Three equal lines, in the order of their codes 04, 10, 22: incidences
// 33.333, 33.333 and 33.334. Shares of 100.00 rounded one by one would be
// 33.33 three times and lose a cent: the last line takes what the others
// leave, 33.34.
TEST_P(PiedeSpese, RipartizioneEsattaAlCentesimo)
{
    MastroSpesa(QStringLiteral("TR"), {{"AddebitoIva", "R"}});
    Testata(1);
    Riga(1, 1, QStringLiteral("22"), 100);
    Riga(1, 2, QStringLiteral("10"), 100);
    Riga(1, 3, QStringLiteral("04"), 100);
    RigaSpesa(1, 1, QStringLiteral("TR"), {{"Importo", 100.0}});
    const auto piede = Calcola(1);
    ASSERT_EQ(piede->oiNumErrori, 0) << piede->osErrori.toStdString();
    EXPECT_EQ(piede->ogIve.odIncid(QStringLiteral("04")), C(33.333));
    EXPECT_EQ(piede->ogIve.odIncid(QStringLiteral("22")), C(33.334));
    EXPECT_EQ(piede->ogIve.odSValSpese(QStringLiteral("04")), C(33.33));
    EXPECT_EQ(piede->ogIve.odSValSpese(QStringLiteral("10")), C(33.33));
    EXPECT_EQ(piede->ogIve.odSValSpese(QStringLiteral("22")), C(33.34));
    EXPECT_EQ(piede->ogIve.ogIva(QStringLiteral("22")).odCPSValSpese(ContoTr, false), C(33.34));
    EXPECT_EQ(piede->odTotImponibile, C(400));
    EXPECT_EQ(piede->odTotSpese, C(100));
}

// A non-exempt line of 100.00 and an exempt one of 100.00 with 10.00 pooled:
// the non-exempt line, the last with an incidence, is lifted to 100 and takes
// it all. With prices including VAT its share gets its VAT: 10.00 -> 12.20.
TEST_P(PiedeSpese, RipartizioneConRigheEsentiEPrezziIvati)
{
    MastroSpesa(QStringLiteral("TR"), {{"AddebitoIva", "R"}});
    Testata(1);
    Riga(1, 1, QStringLiteral("22"), 100);
    Riga(1, 2, QStringLiteral("E2"), 100);
    RigaSpesa(1, 1, QStringLiteral("TR"), {{"Importo", 10.0}});
    Testata(2, {{"PrezziIvati", "S"}});
    Riga(2, 1, QStringLiteral("22"), 122);
    RigaSpesa(2, 1, QStringLiteral("TR"), {{"Importo", 10.0}});

    auto piede = Calcola(1);
    EXPECT_EQ(piede->ogIve.odIncid(QStringLiteral("22")), C(100));
    EXPECT_EQ(piede->ogIve.odSValSpese(QStringLiteral("22")), C(10));
    EXPECT_EQ(piede->ogIve.odSValSpese(QStringLiteral("E2")), Currency());
    EXPECT_EQ(piede->odTotFattura, C(110 + 24.20 + 100));

    piede = Calcola(2);
    ASSERT_EQ(piede->oiNumErrori, 0) << piede->osErrori.toStdString();
    EXPECT_EQ(piede->ogIve.odSpeseRipart(QStringLiteral("22")), C(10));
    EXPECT_EQ(piede->ogIve.odSValIvSpese(QStringLiteral("22")), C(12.20));
    EXPECT_EQ(piede->odTotFattura, C(134.20));
    EXPECT_EQ(piede->odTotImponibile, C(110));
}

// Prices including VAT and a 2 % payment discount: the 30.00 transport
// spread over the lines by their taxable 200.00 and 100.00 (66.667 % and
// 33.333 %) gives shares of 20.00 and 10.00, with VAT 24.40 and 11.00. Each
// share takes the discount as a charge on the line's own code would: 0.49
// (from 0.488) and 0.22, beside the goods' 4.88 and 2.20. Lines: 244.00 -
// 4.88 + 24.40 - 0.49 = 263.03 and 110.00 - 2.20 + 11.00 - 0.22 = 118.58;
// total 381.61 (382.32 when the shares escaped the discount).
TEST_P(PiedeSpese, SpeseRipartiteConPrezziIvatiScontate)
{
    FatturaIvataConTrasporto(1);
    const auto piede = Calcola(1);
    ASSERT_EQ(piede->oiNumErrori, 0) << piede->osErrori.toStdString();
    const scIva& ventidue = piede->ogIve.ogIva(QStringLiteral("22"));
    const scIva& dieci = piede->ogIve.ogIva(QStringLiteral("10"));
    EXPECT_EQ(ventidue.odSValIvSpesePerSco, C(24.40));
    EXPECT_EQ(dieci.odSValIvSpesePerSco, C(11));
    EXPECT_EQ(ventidue.odScoPagamSpese, C(0.49));
    EXPECT_EQ(dieci.odScoPagamSpese, C(0.22));
    EXPECT_EQ(ventidue.odTotScoPagam, C(4.88 + 0.49));
    EXPECT_EQ(ventidue.odTotImpoImpos, C(263.03));
    EXPECT_EQ(dieci.odTotImpoImpos, C(118.58));
    // 263.03 / 1.22 = 215.598 -> 215.60; 118.58 / 1.10 = 107.80.
    EXPECT_EQ(ventidue.odImpon, C(215.60));
    EXPECT_EQ(dieci.odImpon, C(107.80));
    EXPECT_EQ(piede->odTotFattura, C(381.61));
    EXPECT_TRUE(piede->obApplScontoPag);
}

// Every real line exempt: the pool goes to the first one, on its own
// expense account too, so that the expense is not booked on a goods account;
// with prices including VAT as well (the exempt line takes it without VAT).
TEST_P(PiedeSpese, AccorpamentoSuRigheEsenti)
{
    MastroSpesa(QStringLiteral("TR"), {{"AddebitoIva", "R"}});
    for (const char* prezziIvati : {"N", "S"}) {
        const int numRif = *prezziIvati == 'N' ? 1 : 2;
        Testata(numRif, {{"PrezziIvati", prezziIvati}});
        Riga(numRif, 1, QStringLiteral("E1"), 100);
        Riga(numRif, 2, QStringLiteral("E2"), 50);
        RigaSpesa(numRif, 1, QStringLiteral("TR"), {{"Importo", 10.0}});
        const auto piede = Calcola(numRif);
        ASSERT_EQ(piede->oiNumErrori, 0) << piede->osErrori.toStdString();
        EXPECT_TRUE(piede->obFattEsente);
        const scIva& prima = piede->ogIve.ogIva(QStringLiteral("E1"));
        EXPECT_EQ(prima.odSpeseRipart, C(10)) << prezziIvati;
        EXPECT_EQ(prima.odImpon, C(110)) << prezziIvati;
        EXPECT_EQ(prima.odCPImpon(ContoTr, true), C(10)) << prezziIvati;
        EXPECT_EQ(prima.odCPImpon(ContoTr, false), C(10)) << prezziIvati;
        EXPECT_EQ(prima.odCPImpon(QStringLiteral("0401000001"), true), C(100)) << prezziIvati;
        EXPECT_EQ(piede->odTotEsente, C(160)) << prezziIvati;
        EXPECT_EQ(piede->odTotFattura, C(160)) << prezziIvati;
    }
}

// Pooled expenses on a document without valued lines cannot be given a VAT
// code: one clear error line, no totals.
TEST_P(PiedeSpese, SpeseDaRipartireSenzaRighe)
{
    MastroSpesa(QStringLiteral("TR"), {{"AddebitoIva", "R"}});
    Testata(1);
    Riga(1, 1, QStringLiteral("22"), 0, {{"TipoRiga", "D"}});
    RigaSpesa(1, 1, QStringLiteral("TR"), {{"Importo", 10.0}});
    const auto piede = Calcola(1);
    EXPECT_EQ(piede->oiNumErrori, 1);
    EXPECT_EQ(piede->osErrori,
              QStringLiteral("Errore n°0 : Spese da ripartire sull'IVA delle righe, ma il doc. 1 2024 "
                             "non ha righe valorizzate in  CalcPiedeFat (Ripartizione IVA spese) \r\n"));
    EXPECT_EQ(piede->odTotFattura, Currency());
}

ISTANZIA_SU_MOTORE(PiedeSpese);

}  // namespace
