#include "frame/core/famigliadocumento.h"
#include "tests/footer/fixturepiede.h"

#include <gtest/gtest.h>

namespace {

using PiedeTotali = SuPiede;

// Taxable 1,000.00 at 22 % (subject to withholding) and an exempt line of
// 200.00 (not subject, its code without stamp duty); advance 100.00,
// withholding 20 %:
//   taxable 1,000.00, VAT 220.00, exempt 200.00, total 1,420.00;
//   withholding base 1,000.00 (only the subject line), withholding 200.00;
//   to pay 1,420.00 - 100.00 - 200.00 = 1,120.00.
TEST_P(PiedeTotali, FatturaDiEsempio)
{
    Testata(1, {{"Acconto", 100.0}, {"PercRitAcc", 20.0}});
    Riga(1, 1, QStringLiteral("22"), 1000);
    Riga(1, 2, QStringLiteral("E2"), 200, {{"SoggRitAcc", "N"}});
    const auto piede = Calcola(1);
    ASSERT_EQ(piede->oiNumErrori, 0) << piede->osErrori.toStdString();
    EXPECT_EQ(piede->odTotMerce, C(1200));
    EXPECT_EQ(piede->odTotImponibile, C(1000));
    EXPECT_EQ(piede->odTotIva, C(220));
    EXPECT_EQ(piede->odTotEsente, C(200));
    EXPECT_EQ(piede->odTotFattura, C(1420));
    EXPECT_EQ(piede->odTotImpRitAcc, C(1000));
    EXPECT_EQ(piede->odTotImpRitAccEff, C(1000));
    EXPECT_EQ(piede->odRitAcc, C(200));
    EXPECT_EQ(piede->odAcconto, C(100));
    EXPECT_EQ(piede->odTotPagare, C(1120));
    EXPECT_FALSE(piede->obFattEsente);
    EXPECT_EQ(piede->odTotBolli, Currency());
    EXPECT_EQ(piede->oiSpeseScadNum(), 0);

    QStringList codici;
    for (const scIva& riga : piede->ogIve.ocCollIva) codici << riga.osIva;
    EXPECT_EQ(codici, QStringList({"22", "E2"}));
    const scIva& iva = piede->ogIve.ogIva(QStringLiteral("22"));
    EXPECT_EQ(iva.osDescrizione, QStringLiteral("Iva 22"));
    EXPECT_EQ(iva.odImpos, C(220));
    EXPECT_EQ(iva.odCPImpon(QStringLiteral("0401000001"), true), C(1000));
    EXPECT_EQ(iva.odCPImpos(QStringLiteral("0401000001"), false), C(220));
    EXPECT_TRUE(piede->ogIve.obIvaEsente(QStringLiteral("E2")));
}

// Prices including VAT: 122.00 at 22 % is 100.00 taxable and 22.00 VAT, and
// the goods total is taken without VAT.
TEST_P(PiedeTotali, PrezziIvati)
{
    Testata(1, {{"PrezziIvati", "s"}});
    Riga(1, 1, QStringLiteral("22"), 122);
    const auto piede = Calcola(1);
    ASSERT_EQ(piede->oiNumErrori, 0) << piede->osErrori.toStdString();
    EXPECT_EQ(piede->odTotImponibile, C(100));
    EXPECT_EQ(piede->odTotIva, C(22));
    EXPECT_EQ(piede->odTotFattura, C(122));
    EXPECT_EQ(piede->odTotMerce, C(100));
}

// How each kind of line is booked. All on code 22:
//   100.00 ordinary on 04 01 000001, centre C1;
//    50.00 ordinary without revenue account: the default 04 01 999999;
//    30.00 gift "I", 20.00 gift "S", 10.00 without gift mark (no goods);
//    40.00 ordinary on 04 01 000001, C1, accrued monthly through 2024;
//   999.00 descriptive line "D": ignored.
// Values 100 + 50 + 10 + 40 = 200, goods 190; taxable 200 + 30 + 20 = 250,
// VAT 55.00, total 305.00; gifts 30 + 20 + 4.40 (VAT of the "S" gift) =
// 54.40, without VAT 50.00; to pay 305.00 - 54.40 = 250.60.
TEST_P(PiedeTotali, RigheEContropartite)
{
    Testata(1);
    Riga(1, 1, QStringLiteral("22"), 100, {{"CentroDiCosto", "C1"}});
    Riga(1, 2, QStringLiteral("22"), 50,
         {{"GruppoVen", QVariant()}, {"MastroVen", QVariant()}, {"ContoVen", QVariant()}});
    Riga(1, 3, QStringLiteral("22"), 30, {{"Omaggio", "I"}});
    Riga(1, 4, QStringLiteral("22"), 20, {{"Omaggio", "S"}});
    Riga(1, 5, QStringLiteral("22"), 10, {{"Omaggio", QVariant()}});
    Riga(1, 6, QStringLiteral("22"), 40,
         {{"CentroDiCosto", "C1"},
          {"CompGiornMens", "M"},
          {"DataCompDa", QDate(2024, 1, 1)},
          {"DataCompA", QDate(2024, 12, 31)}});
    Riga(1, 7, QStringLiteral("22"), 999, {{"TipoRiga", "D"}});
    const auto piede = Calcola(1);
    ASSERT_EQ(piede->oiNumErrori, 0) << piede->osErrori.toStdString();
    const scIva& riga = piede->ogIve.ogIva(QStringLiteral("22"));
    EXPECT_EQ(riga.odSVal, C(200));
    EXPECT_EQ(riga.odMerce, C(190));
    EXPECT_EQ(riga.odSValOmaggio, C(30));
    EXPECT_EQ(riga.odSValOmaggioT, C(20));
    EXPECT_TRUE(piede->obOmaSIvaPres);
    EXPECT_TRUE(piede->obOmaTotPres);
    EXPECT_EQ(piede->odTotImponibile, C(250));
    EXPECT_EQ(piede->odTotIva, C(55));
    EXPECT_EQ(piede->odTotOmaggi, C(54.40));
    EXPECT_EQ(piede->odTotOmaggiNoIva, C(50));
    EXPECT_EQ(piede->odTotImpOmaggi, C(30));
    EXPECT_EQ(piede->odTotPagare, C(250.60));

    QStringList conti;
    for (const scControP& conto : riga.ocCollControPte) conti << conto.osConto;
    // Lines come ordered by account: the one without an account first.
    EXPECT_EQ(conti, QStringList({"0401999999", "0401000001"}));
    QStringList voci;
    for (const scControPCDCComp& voce : riga.ogControp(QStringLiteral("0401000001")).ocCdcCompetenza)
        voci << voce.osKey;
    EXPECT_EQ(voci, QStringList({"CC1D", "CD", "CC1DM01/01/202431/12/2024"}));
    EXPECT_EQ(riga.odCPMerce(QStringLiteral("0401000001"), false, QStringLiteral("C1"),
                             QStringLiteral("M01/01/202431/12/2024")),
              C(40));
    EXPECT_EQ(riga.odCPImpon(QStringLiteral("0401999999"), true), C(50));
}

// VAT codes that differ only in case make one VAT line; under the margin
// scheme each used-goods code makes its own line.
TEST_P(PiedeTotali, ChiaviIva)
{
    Testata(1);
    Riga(1, 1, QStringLiteral("E1"), 10, {{"BeneUsato", "01"}});
    Riga(1, 2, QStringLiteral("e1"), 20);
    Testata(2, {{"FattDocumento", "FM"}});
    Riga(2, 1, QStringLiteral("22"), 100, {{"BeneUsato", "01"}});
    Riga(2, 2, QStringLiteral("22"), 100);

    auto piede = Calcola(1);
    ASSERT_EQ(piede->ogIve.ocCollIva.Conta(), 1);
    EXPECT_EQ(piede->ogIve.odSVal(QStringLiteral("E1")), C(30));
    piede = Calcola(2);
    QStringList codici;
    for (const scIva& riga : piede->ogIve.ocCollIva) codici << riga.osIva;
    EXPECT_EQ(codici, QStringList({"22~§01", "22"}));
}

// Goods by discount level. Line A: 100.00 with 10+5; line B: 100.00 without
// discount, on the same code: level 1 = 200, level 2 = 90 + 100 = 190,
// level 3 = 85.50 + 100 = 185.50, in either order of the lines. A line on
// another code with no levels counts its goods at every level.
TEST_P(PiedeTotali, MerceAiLivelliDiSconto)
{
    Testata(1);
    Riga(1, 1, QStringLiteral("22"), 85.5, {{"ValUnitario", 100.0}, {"ScontoTot", "10+5"}});
    Riga(1, 2, QStringLiteral("22"), 100);
    Testata(2);
    Riga(2, 1, QStringLiteral("22"), 100);
    Riga(2, 2, QStringLiteral("22"), 85.5, {{"ValUnitario", 100.0}, {"ScontoTot", "10+5"}});
    Testata(3);
    Riga(3, 1, QStringLiteral("22"), 85.5, {{"ValUnitario", 100.0}, {"ScontoTot", "10+5"}});
    Riga(3, 2, QStringLiteral("10"), 50, {{"ScontoTot", "0"}});
    for (int numRif : {1, 2}) {
        const auto piede = Calcola(numRif);
        EXPECT_EQ(piede->oiNumSconti, 3);
        EXPECT_EQ(piede->odTotMerceSco(1).toDouble(), 200.0) << numRif;
        EXPECT_EQ(piede->odTotMerceSco(2).toDouble(), 190.0) << numRif;
        EXPECT_EQ(piede->odTotMerceSco(3).toDouble(), 185.5) << numRif;
        EXPECT_EQ(piede->odTotMerceSco(0), QVariant(0));
        EXPECT_EQ(piede->odTotMerceSco(4), QVariant(0));
    }
    const auto piede = Calcola(3);
    EXPECT_EQ(piede->odTotMerceSco(1).toDouble(), 150.0);
    EXPECT_EQ(piede->odTotMerceSco(2).toDouble(), 140.0);
    EXPECT_EQ(piede->odTotMerceSco(3).toDouble(), 135.5);
}

// With level rows each level row is valued on its own; the line's quantity
// serves every level row of the line (3 here).
TEST_P(PiedeTotali, RigheDiLivello)
{
    m_menu.parametri.insert(QStringLiteral("Mag.GesTaglie"), QStringLiteral("S"));
    Testata(1);
    Riga(1, 1, QStringLiteral("22"), 30, {{"Qta", 3.0}, {"ValUnitario", 10.0}});
    Inserisci(QStringLiteral("FatLiv"), {{"Anno", 2024},
                                         {"NumRif", 1},
                                         {"RigLiv", 1},
                                         {"Livello1", "ROSSO"},
                                         {"Livello2", "M"},
                                         {"Qta", 2.0},
                                         {"ValUnitario", 10.0},
                                         {"ValTotale", 20.0}});
    Inserisci(QStringLiteral("FatLiv"), {{"Anno", 2024},
                                         {"NumRif", 1},
                                         {"RigLiv", 1},
                                         {"Livello1", "BLU"},
                                         {"Livello2", "M"},
                                         {"Qta", 1.0},
                                         {"ValUnitario", 10.0},
                                         {"ValTotale", 10.0}});
    const auto piede = Calcola(1);
    ASSERT_EQ(piede->oiNumErrori, 0) << piede->osErrori.toStdString();
    EXPECT_EQ(piede->odTotMerce, C(30));
    EXPECT_EQ(piede->odTotImponibile, C(30));
    EXPECT_EQ(piede->odTotMerceSco(1).toDouble(), 60.0);
}

// Deposit articles stay out of the goods when deposits are managed.
TEST_P(PiedeTotali, VuotiACauzione)
{
    m_menu.parametri.insert(QStringLiteral("Personal.Fatture.§GestVuotiCauz"), QStringLiteral("s"));
    Inserisci(QStringLiteral("Articoli"), {{"Articolo", "CASSA"}, {"Cauzione", "S"}});
    Testata(1);
    Riga(1, 1, QStringLiteral("22"), 100);
    Riga(1, 2, QStringLiteral("22"), 5, {{"Articolo", "CASSA"}});
    const auto piede = Calcola(1);
    ASSERT_EQ(piede->oiNumErrori, 0) << piede->osErrori.toStdString();
    EXPECT_EQ(piede->odTotMerce, C(100));
    EXPECT_EQ(piede->odTotImponibile, C(105));
}

// Payment discount 3 % on the lines that take it: 1,000.00 flagged gives
// 30.00 off the taxable; on a header that applied it on the lines already
// nothing more comes off.
TEST_P(PiedeTotali, ScontoPagamento)
{
    Testata(1, {{"ScontoPag", " 3 "}});
    Riga(1, 1, QStringLiteral("22"), 1000, {{"FlScontoPag", "S"}});
    Riga(1, 2, QStringLiteral("22"), 100);
    Testata(2, {{"ScontoPag", "3"}, {"ScoPagSuDett", "S"}});
    Riga(2, 1, QStringLiteral("22"), 1000, {{"FlScontoPag", "S"}});

    auto piede = Calcola(1);
    EXPECT_EQ(piede->osScontoPag, QStringLiteral("3"));
    EXPECT_EQ(piede->odScontoPag, C(3));
    EXPECT_TRUE(piede->obApplScontoPag);
    EXPECT_EQ(piede->odTotImponibile, C(1070));
    EXPECT_EQ(piede->odTotIva, C(235.40));
    piede = Calcola(2);
    EXPECT_FALSE(piede->obApplScontoPag);
    EXPECT_EQ(piede->odTotImponibile, C(1000));
}

// A run keeps one calculator for all its documents: each document gets its
// own totals, and the menu (a round trip in the program) is asked for the
// settings once, not once per document.
TEST_P(PiedeTotali, UnCalcolatorePerTuttoIlLavoroChiedeLeImpostazioniUnaVolta)
{
    Testata(1);
    Riga(1, 1, QStringLiteral("22"), 100);
    Testata(2);
    Riga(2, 1, QStringLiteral("10"), 50);
    Riga(2, 2, QStringLiteral("10"), 30);
    m_menu.registra = true;

    scCalcPiedeFat piede(Azienda());
    piede.ImpostaTabelle(FamigliaDocumento::Fatture());
    piede.CalcPiedeFat(2024, 1);
    EXPECT_EQ(piede.odTotFattura, C(122));
    piede.CalcPiedeFat(2024, 2);
    EXPECT_EQ(piede.odTotFattura, C(88));
    piede.CalcPiedeFat(2024, 1);
    EXPECT_EQ(piede.odTotFattura, C(122));
    EXPECT_EQ(m_menu.Chiamate(QStringLiteral("LeggiPar")).size(), 6) << m_menu.chiamate.join(u'\n').toStdString();
}

ISTANZIA_SU_MOTORE(PiedeTotali);

}  // namespace
