#include "tests/footer/fixturepiede.h"
#include "tests/support/messaggi_scriptati.h"

#include <gtest/gtest.h>

namespace {

using PiedeRitenuta = SuPiede;

const QString ContoCp = QStringLiteral("0405000CP");

// Withholding on a base of 1,000.00 (the line subject to it; the 500.00
// line is not): the percentage passed wins over the header's 4 %, -1 takes
// the header's, 0 means none. 2000.5 is 20 % of half the base.
TEST_P(PiedeRitenuta, PercentualeDiRitenuta)
{
    Testata(1, {{"PercRitAcc", 4.0}});
    Riga(1, 1, QStringLiteral("22"), 1000);
    Riga(1, 2, QStringLiteral("22"), 500, {{"SoggRitAcc", "n"}});
    const struct {
        double percentuale;
        double base;
        double effettiva;
        double ritenuta;
    } casi[] = {
        {20, 1000, 1000, 200},    {-1, 1000, 1000, 40},    {0, 0, 0, 0},
        {2000.5, 1000, 500, 100}, {2000, 1000, 1000, 200}, {100, 1000, 1000, 10},
    };
    for (const auto& c : casi) {
        scCalcPiedeFat piede(Azienda());
        piede.osTabTesta = QStringLiteral("FatTest");
        piede.osTabDett = QStringLiteral("FatDett");
        piede.CalcPiedeFat(2024, 1, false, c.percentuale);
        ASSERT_EQ(piede.oiNumErrori, 0) << piede.osErrori.toStdString();
        EXPECT_EQ(piede.odTotImpRitAcc, C(c.base)) << c.percentuale;
        EXPECT_EQ(piede.odTotImpRitAccEff, C(c.effettiva)) << c.percentuale;
        EXPECT_EQ(piede.odRitAcc, C(c.ritenuta)) << c.percentuale;
        EXPECT_EQ(piede.odTotPagare, C(1830 - c.ritenuta)) << c.percentuale;
    }
}

// The pension fund at 4 % of the withholding base 1,000.00 (no withholding
// on this document): 40.00, capped by a maximum of 30.00, lifted by a
// minimum of 50.00, the minimum last. The contribution is a taxable expense
// on its own VAT code and account.
TEST_P(PiedeRitenuta, CassaPrevidenzaPercentuale)
{
    MastroSpesa(QStringLiteral("CP"), {{"TipoAddebito", "P"}});
    const struct {
        double massimo;
        double minimo;
        double atteso;
    } casi[] = {{0, 0, 40}, {30, 0, 30}, {0, 50, 50}, {30, 50, 50}};
    int numRif = 0;
    for (const auto& c : casi) {
        ++numRif;
        Testata(numRif);
        Riga(numRif, 1, QStringLiteral("22"), 1000);
        RigaSpesa(numRif, 1, QStringLiteral("CP"),
                  {{"CassaPrev", "S"},
                   {"Percentuale", 4.0},
                   {"ImportoMax", c.massimo},
                   {"ImportoMin", c.minimo},
                   {"Gruppo", "05"},
                   {"Mastro", "02"},
                   {"Conto", "000004"}});
        const auto piede = Calcola(numRif);
        ASSERT_EQ(piede->oiNumErrori, 0) << piede->osErrori.toStdString();
        EXPECT_EQ(piede->odTotImpRitAcc, C(1000));
        EXPECT_EQ(piede->odRitAcc, Currency());
        EXPECT_EQ(piede->ouPercCassaPrev, C(4));
        EXPECT_EQ(piede->ouTotCassaPrev, C(c.atteso)) << numRif;
        EXPECT_EQ(piede->osCassaPrevConto, QStringLiteral("000004"));
        EXPECT_EQ(piede->odTotSpese, C(c.atteso)) << numRif;
        EXPECT_EQ(piede->ogIve.ogIva(QStringLiteral("22")).odCPImpon(ContoCp, true), C(c.atteso)) << numRif;
        EXPECT_EQ(Currency::fromVariant(piede->ogSpesePerc.LeggiValore(QStringLiteral("1"))), C(c.atteso));
        EXPECT_EQ(piede->odTotImponibile, C(1000 + c.atteso)) << numRif;
    }
}

// A fixed contribution of 25.00 with a lone minimum of 500.00 applies up to
// goods of 500.00. Set as not taxable it stays fixed (never taken as
// a percentage), stays out of the VAT summary and the expenses, and comes
// off the amount to pay.
TEST_P(PiedeRitenuta, CassaPrevidenzaFissa)
{
    MastroSpesa(QStringLiteral("CP"), {{"TipoAddebito", "I"}, {"Percentuale", 2.0}});
    const struct {
        double merce;
        const char* noImpon;
        double contributo;
        double fattura;
        double pagare;
    } casi[] = {
        {800, "N", 0, 976, 976},         // goods above the minimum: not applied
        {400, "N", 25, 518.50, 518.50},  // (400 + 25) × 1.22
        {400, "S", 25, 488, 463},        // 400 × 1.22, less the contribution
    };
    int numRif = 0;
    for (const auto& c : casi) {
        ++numRif;
        m_menu.parametri.insert(QStringLiteral("Personal.Tutti.§CassaPrevNoImpon"), QString::fromLatin1(c.noImpon));
        Testata(numRif);
        Riga(numRif, 1, QStringLiteral("22"), c.merce);
        RigaSpesa(numRif, 1, QStringLiteral("CP"),
                  {{"CassaPrev", "S"}, {"Importo", 25.0}, {"ImportoMin", 500.0}, {"Percentuale", 4.0}});
        const auto piede = Calcola(numRif);
        ASSERT_EQ(piede->oiNumErrori, 0) << piede->osErrori.toStdString();
        EXPECT_EQ(piede->ouTotCassaPrev, C(c.contributo)) << numRif;
        EXPECT_EQ(piede->ouPercCassaPrev, C(2)) << numRif;
        EXPECT_EQ(piede->odTotFattura, C(c.fattura)) << numRif;
        EXPECT_EQ(piede->odTotPagare, C(c.pagare)) << numRif;
        EXPECT_EQ(piede->ogIve.ogIva(QStringLiteral("22")).obCPEsiste(ContoCp), *c.noImpon == 'N') << numRif;
    }
}

// A percentage contribution not taxable: only in the pension-fund total,
// 0 in the amounts by row, nothing in the VAT summary or the expenses.
TEST_P(PiedeRitenuta, CassaPrevidenzaNonImponibile)
{
    m_menu.parametri.insert(QStringLiteral("Personal.Tutti.§CassaPrevNoImpon"), QStringLiteral("S"));
    MastroSpesa(QStringLiteral("CP"), {{"TipoAddebito", "P"}});
    Testata(1);
    Riga(1, 1, QStringLiteral("22"), 1000);
    RigaSpesa(1, 1, QStringLiteral("CP"), {{"CassaPrev", "S"}, {"Percentuale", 5.0}});
    const auto piede = Calcola(1);
    ASSERT_EQ(piede->oiNumErrori, 0) << piede->osErrori.toStdString();
    EXPECT_TRUE(piede->obCassaPrevNoImpon);
    EXPECT_EQ(piede->ouTotCassaPrev, C(50));
    EXPECT_EQ(Currency::fromVariant(piede->ogSpesePerc.LeggiValore(QStringLiteral("1"))), Currency());
    EXPECT_EQ(piede->odTotSpese, Currency());
    EXPECT_EQ(piede->ogSpese.Conta(), 0);
    EXPECT_EQ(piede->odTotFattura, C(1220));
    EXPECT_EQ(piede->odTotPagare, C(1170));
}

// A contribution whose VAT follows the goods is spread over the document's
// VAT lines like the other pooled expenses: no line "Da ripartire" is left
// for posting. 4 % of 300.00 = 12.00 over 200.00 (22 %) and 100.00 (10 %):
// 8.00 and 4.00.
TEST_P(PiedeRitenuta, CassaPrevidenzaDaRipartire)
{
    MastroSpesa(QStringLiteral("CP"), {{"TipoAddebito", "P"}, {"AddebitoIva", "R"}});
    Testata(1);
    Riga(1, 1, QStringLiteral("22"), 200);
    Riga(1, 2, QStringLiteral("10"), 100);
    RigaSpesa(1, 1, QStringLiteral("CP"), {{"CassaPrev", "S"}, {"Percentuale", 4.0}});
    const auto piede = Calcola(1);
    ASSERT_EQ(piede->oiNumErrori, 0) << piede->osErrori.toStdString();
    EXPECT_FALSE(piede->ogIve.obEsiste(QStringLiteral("~§~Ç")));
    EXPECT_EQ(piede->ogIve.odSValSpese(QStringLiteral("22")), C(8));
    EXPECT_EQ(piede->ogIve.odSValSpese(QStringLiteral("10")), C(4));
    EXPECT_EQ(piede->ogIve.ogIva(QStringLiteral("10")).odCPImpon(ContoCp, true), C(4));
    EXPECT_EQ(piede->odTotImponibile, C(312));
    EXPECT_EQ(piede->odTotIva, C(45.76 + 10.40));
}

// A 4 % pension-fund contribution spread over the lines of the invoice with
// prices including VAT, beside its spread transport. Base: the goods net of
// discount and VAT, 239.12 / 1.22 = 196.00 and 107.80 / 1.10 = 98.00, so
// 294.00 and a contribution of 11.76. It is spread by the taxable amounts
// with the transport, 215.60 and 107.80 (66.667 % and 33.333 %): 7.84 and
// 3.92, with VAT 9.56 and 4.31. The transport's shares stay: lines 263.03 +
// 9.56 = 272.59 and 118.58 + 4.31 = 122.89, total 395.48; taxable
// 272.59 / 1.22 = 223.43 and 122.89 / 1.10 = 111.72.
TEST_P(PiedeRitenuta, CassaPrevidenzaRipartitaConPrezziIvati)
{
    FatturaIvataConTrasporto(1);
    MastroSpesa(QStringLiteral("CP"), {{"TipoAddebito", "P"}, {"AddebitoIva", "R"}});
    RigaSpesa(1, 2, QStringLiteral("CP"), {{"CassaPrev", "S"}, {"Percentuale", 4.0}});
    const auto piede = Calcola(1);
    ASSERT_EQ(piede->oiNumErrori, 0) << piede->osErrori.toStdString();
    EXPECT_EQ(piede->odTotImpRitAcc, C(294));
    EXPECT_EQ(piede->ouTotCassaPrev, C(11.76));
    const scIva& ventidue = piede->ogIve.ogIva(QStringLiteral("22"));
    const scIva& dieci = piede->ogIve.ogIva(QStringLiteral("10"));
    EXPECT_EQ(ventidue.odSValIvSpesePerSco, C(24.40));
    EXPECT_EQ(ventidue.odSValIvSpese, C(9.56));
    EXPECT_EQ(dieci.odSValIvSpese, C(4.31));
    EXPECT_EQ(ventidue.odTotImpoImpos, C(272.59));
    EXPECT_EQ(dieci.odTotImpoImpos, C(122.89));
    EXPECT_EQ(ventidue.odImpon, C(223.43));
    EXPECT_EQ(dieci.odImpon, C(111.72));
    EXPECT_EQ(piede->odTotImponibile, C(335.15));
    EXPECT_EQ(piede->odTotFattura, C(395.48));
}

// When the restricted second calculation fails, its log is shown with
// "Totali ritenuta d'acconto non aggiornati" and the withholding stays as it
// was: here the only expense subject to withholding has its VAT spread over
// lines, and no line is subject to withholding.
TEST_P(PiedeRitenuta, RicalcoloRitenutaConErrori)
{
    MessaggiScriptati messaggi;
    MastroSpesa(QStringLiteral("TR"), {{"AddebitoIva", "R"}});
    Testata(1, {{"PercRitAcc", 20.0}});
    Riga(1, 1, QStringLiteral("22"), 1000, {{"SoggRitAcc", "N"}});
    RigaSpesa(1, 1, QStringLiteral("TR"), {{"Importo", 10.0}, {"SoggRitAcc", "S"}});
    const auto piede = Calcola(1);
    EXPECT_EQ(piede->oiNumErrori, 0) << piede->osErrori.toStdString();
    ASSERT_EQ(messaggi.Mostrati().size(), 1);
    const RichiestaMsgCom& messaggio = messaggi.Ultimo().richiesta;
    EXPECT_EQ(messaggio.psLabel,
              QStringLiteral("Errore n°0 : Spese da ripartire sull'IVA delle righe, ma il doc. 1 2024 non "
                             "ha righe valorizzate in  CalcPiedeFat (Ripartizione IVA spese) \r\n"
                             "Totali ritenuta d'acconto non aggiornati"));
    EXPECT_EQ(messaggio.psCom1, QStringLiteral("&Ok"));
    EXPECT_FALSE(messaggio.pvCom2.has_value());
    EXPECT_EQ(messaggio.piLargForm, 80);
    EXPECT_EQ(messaggio.piLatiForm, 600);
    EXPECT_EQ(piede->odRitAcc, Currency());
    EXPECT_EQ(piede->odTotFattura, C(1232.20));
}

ISTANZIA_SU_MOTORE(PiedeRitenuta);

}  // namespace
