/*
 * Checks ConvPiedeValuta, which turns an invoice footer held in a foreign currency into one in the
 * company's currency. The fixture fills a source footer through Riga and Voce, as a tree of VAT
 * lines, counter-accounts and cost-centre items, and the tests pass it with an empty target
 * footer. They then compare the converted lines, the totals and the difference that rounding
 * leaves. The currency globals must be set before the call, which SetUp does ahead of each test.
 */
#include "engines/footer/sccalcpiedefat.h"
#include "engines/ledger/convpiedevaluta.h"
#include "frame/arith/impostazioni_arith.h"

#include <gtest/gtest.h>

namespace {

Currency C(double valore)
{
    return Currency::fromDouble(valore);
}

void Voce(scIva& riga, const QString& conto, const QString& centro, double impon, double impos)
{
    // The first item of an account creates the counter-account, later ones add a cost centre to
    // it. Amounts are set on the item alone, so the counter-account totals the tests expect come
    // from the conversion: 25.00 + 25.01 = 50.01 for 04-01-000002.
    if (riga.obCPEsiste(conto))
        riga.AddCdcComp(conto, centro, QString());
    else
        riga.AddControP(conto, centro, QString());
    scControPCDCComp& voce = riga.ogCdcComp(conto, centro, QString());
    voce.odImpon = C(impon);
    voce.odImpos = C(impos);
    voce.odTotImpoImpos = C(impon + impos);
}

scIva& Riga(scCalcPiedeFat& piede, const QString& iva, double aliquota, double impon, double impos)
{
    piede.ogIve.AddIva(iva);
    scIva& riga = piede.ogIve.ogIva(iva);
    riga.odAliquota = C(aliquota);
    riga.odImpon = C(impon);
    riga.odImpos = C(impos);
    // Both lines start as forced, so a flag that comes out false shows that the conversion worked
    // it out again.
    riga.obForzato = true;
    riga.osDescrizione = "Aliquota " + iva;
    return riga;
}

// A footer in dollars at 2 per euro: every amount halves and rounds to the
// cent, so that the counter-accounts no longer add up to their lines.
class ConvPiedeValutaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gsMonetaDitta = "Euro";
        gsCodEuro = "Euro";
        giDecImportiEuro = 2;
        giDecImportiDitta = 2;
        scIva& ventidue = Riga(m_dollari, "22", 22, 200.02, 44);
        Voce(ventidue, "04-01-000001", "", 100.01, 22);
        Voce(ventidue, "04-01-000002", "A", 50.00, 11);
        Voce(ventidue, "04-01-000002", "B", 50.01, 11);
        // Amounts this small bring out the rounding: 0.03 halves to 0.015 and becomes 0.02, so the
        // net items come to 0.02 + 0.02 + 0.02 = 0.06 against a line of 0.05.
        scIva& dieci = Riga(m_dollari, "10", 10, 0.10, 0.03);
        Voce(dieci, "X", "", 0.04, 0.01);
        Voce(dieci, "Y", "", 0.03, 0.01);
        Voce(dieci, "Y", "B", 0.03, 0.01);
        m_dollari.odAcconto = C(10);
        m_dollari.odAbbuono = C(2);
        m_dollari.odTotOmaggi = C(4);
        m_dollari.odRitAcc = C(6);
        m_dollari.ouTotCassaPrev = C(8);
        m_dollari.obCassaPrevNoImpon = true;
        m_dollari.osCassaPrevGruppo = "09";
    }

    // Footers built in memory: no company is read.
    const ContestoAzienda m_azienda{};
    scCalcPiedeFat m_dollari{m_azienda};
    scCalcPiedeFat m_euro{m_azienda};
};

TEST_F(ConvPiedeValutaTest, NellaMonetaDellaDittaNonConverte)
{
    scCalcPiedeFat* piede = &m_euro;
    double differenza = 1.5;
    // The target pointer goes in by reference: when the currency is the company's, matched without
    // regard to case, it is redirected to the source footer and differenza keeps its value.
    ConvPiedeValuta(m_azienda, m_dollari, piede, "EURO", 2, "/", differenza);
    EXPECT_EQ(piede, &m_dollari);
    EXPECT_EQ(differenza, 1.5);
}

TEST_F(ConvPiedeValutaTest, AlberoConvertitoConDifferenzeDiCambio)
{
    scCalcPiedeFat* piede = &m_euro;
    double differenza = 7;
    ConvPiedeValuta(m_azienda, m_dollari, piede, "USD", 2, "/", differenza);
    ASSERT_EQ(piede, &m_euro);
    // Each line falls a cent short of its counter-accounts: 100.01 - (50.01 + 50.01) and 0.05 -
    // (0.02 + 0.04) are both -0.01. The starting 7 is overwritten, not added to.
    EXPECT_DOUBLE_EQ(differenza, -0.02);

    const scIva& ventidue = m_euro.ogIve.ogIva("22");
    EXPECT_EQ(ventidue.odImpon, C(100.01));
    EXPECT_EQ(ventidue.odImpos, C(22));
    EXPECT_EQ(ventidue.odTotImpoImpos, C(122.01));
    EXPECT_EQ(ventidue.osDescrizione, "Aliquota 22");
    EXPECT_FALSE(ventidue.obForzato) << "22 % of 100.01 is still 22.00";
    EXPECT_EQ(ventidue.ogControp("04-01-000001").odImpon, C(50.01));
    const scControP& due = ventidue.ogControp("04-01-000002");
    EXPECT_EQ(due.ocCdcCompetenza.Conta(), 2);
    EXPECT_EQ(due.odImpon, C(50.01));
    EXPECT_EQ(due.odImpos, C(11));
    EXPECT_EQ(ventidue.ogCdcComp("04-01-000002", "B", "").odImpon, C(25.01));

    const scIva& dieci = m_euro.ogIve.ogIva("10");
    EXPECT_EQ(dieci.odImpon, C(0.05));
    EXPECT_EQ(dieci.odImpos, C(0.02));
    // The VAT of 0.03 halves to 0.02, while 10 % of 0.05 gives at most 0.01 after rounding, so the
    // line stays forced.
    EXPECT_TRUE(dieci.obForzato);
    // The VAT of the counter-accounts (0.01 + 0.02) exceeds the line's 0.02:
    // the last one takes the rest, and so does its first item.
    EXPECT_EQ(dieci.ogControp("X").odImpos, C(0.01));
    EXPECT_EQ(dieci.ogControp("Y").odImpos, C(0.01));
    EXPECT_EQ(dieci.ogCdcComp("Y", "", "").odImpos, C(0));
    EXPECT_EQ(dieci.ogCdcComp("Y", "B", "").odImpos, C(0.01));

    EXPECT_EQ(m_euro.odTotImponibile, C(100.06));
    EXPECT_EQ(m_euro.odTotIva, C(22.02));
    EXPECT_EQ(m_euro.odTotFattura, C(122.08));
    EXPECT_EQ(m_euro.ouTotCassaPrev, C(4));
    EXPECT_TRUE(m_euro.obCassaPrevNoImpon);
    EXPECT_EQ(m_euro.osCassaPrevGruppo, "09");
    EXPECT_EQ(m_euro.odTotPagare, C(122.08 - 5 - 1 - 2 - 3 - 4));

    // The line amounts and the difference add up to the counter-accounts.
    Currency contropartite;
    for (const scIva& riga : m_euro.ogIve.ocCollIva)
        for (const scControP& cp : riga.ocCollControPte) contropartite += cp.odImpon;
    EXPECT_EQ(m_euro.odTotImponibile - contropartite, C(differenza));
}

TEST_F(ConvPiedeValutaTest, CassaPrevidenzaImponibileNonSiSottrae)
{
    m_dollari.obCassaPrevNoImpon = false;
    scCalcPiedeFat* piede = &m_euro;
    double differenza = 0;
    ConvPiedeValuta(m_azienda, m_dollari, piede, "USD", 2, "/", differenza);
    // With the flag off, the halved 4.00 of ouTotCassaPrev is not taken away: 111.08 to pay
    // instead of 107.08.
    EXPECT_EQ(m_euro.odTotPagare, C(122.08 - 5 - 1 - 2 - 3));
}

}  // namespace
