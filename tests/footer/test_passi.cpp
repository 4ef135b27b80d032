#include "platform/util/errore.h"
#include "tests/footer/provapiede.h"
#include "tests/footer/stampavaluta.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

Currency Soldi(double valore)
{
    return Currency::fromDouble(valore);
}

const QString Ivati = QStringLiteral("S");
const QString NonIvati = QStringLiteral("N");

// The log keeps 30 lines, then the dots once; every error is counted.
TEST(LogErrori, TrentaRigheEPoiPuntini)
{
    for (int errori : {30, 31, 32}) {
        scCalcPiedeFat piede(ContestoAzienda{});
        for (int i = 1; i <= errori; ++i) ProvaPiede::AccodaErrPiede(piede, 3021, QStringLiteral("riga\r\nseconda"));
        EXPECT_EQ(piede.oiNumErrori, errori);
        EXPECT_EQ(piede.osErrori.count(QStringLiteral("Errore n°3021 : riga\r\nseconda in  CalcPiedeFat () \r\n")), 30);
        EXPECT_EQ(piede.osErrori.endsWith(QStringLiteral("..............")), errori > 30) << errori;
        EXPECT_EQ(piede.osErrori.count(QStringLiteral("..............")), errori > 30 ? 1 : 0) << errori;
    }
}

TEST(LogErrori, NuovoCalcolatore)
{
    scCalcPiedeFat piede(ContestoAzienda{});
    EXPECT_TRUE(piede.obErrNoDett);
    EXPECT_TRUE(piede.osTipoGest.isEmpty());
    EXPECT_EQ(piede.oiNumErrori, 0);
    EXPECT_TRUE(piede.osErrori.isEmpty());
}

// The reset clears the results and keeps what the calculation sets itself.
TEST(LogErrori, AzzeraVarPiede)
{
    scCalcPiedeFat piede(ContestoAzienda{});
    piede.osTabTesta = QStringLiteral("FatTest");
    piede.ouTotCassaPrev = Soldi(40);
    piede.odTotBolliScad = 3.5;
    piede.odTotFattura = Soldi(100);
    piede.odScontoPag = Soldi(3);
    piede.ogIve.AddIva(QStringLiteral("22"));
    piede.ogSpese.ImpostaValore(QStringLiteral("TR"), 5);
    piede.ogSpesePerc.ImpostaValore(QStringLiteral("1"), 5);
    ProvaPiede::AccodaErrPiede(piede, 5, QStringLiteral("x"));
    piede.AzzeraVarPiede();
    EXPECT_EQ(piede.osTabTesta, QStringLiteral("FatTest"));
    EXPECT_EQ(piede.ouTotCassaPrev, Soldi(40));
    EXPECT_EQ(piede.odTotBolliScad, 3.5);
    EXPECT_EQ(piede.odTotFattura, Currency());
    EXPECT_EQ(piede.odScontoPag, Currency());
    EXPECT_EQ(piede.ogIve.ocCollIva.Conta(), 0);
    EXPECT_EQ(piede.ogSpese.Conta(), 0);
    EXPECT_EQ(piede.ogSpesePerc.Conta(), 0);
    EXPECT_EQ(piede.oiNumErrori, 0);
    EXPECT_TRUE(piede.osErrori.isEmpty());
}

// One VAT line "22" at the rate, one counter-account "A" with its item "CD".
scIva& Riga(scCalcPiedeFat& piede, double aliquota, bool esente = false)
{
    piede.ogIve.AddIva(QStringLiteral("22"));
    scIva& riga = piede.ogIve.ogIva(QStringLiteral("22"));
    riga.odAliquota = Soldi(aliquota);
    riga.obIvaEsente = esente;
    riga.AddControP(QStringLiteral("A"), QString(), QString());
    return riga;
}

// With 2 decimals a 3 % discount on 10.01 is 0.30 (9.7097 discounted, 9.71);
// two items of 5.005 under one counter-account get 0.155 each, and the
// counter-account its own 0.30 from its 10.01, not their sum.
TEST(ScontoPagamento, OgniLivelloDalSuoImporto)
{
    scCalcPiedeFat piede(ContestoAzienda{});
    piede.odScontoPag = Soldi(3);
    scIva& riga = Riga(piede, 22);
    riga.AddCdcComp(QStringLiteral("A"), QStringLiteral("C2"), QString());
    riga.odSValPerSco = Soldi(10.01);
    riga.odCPSValPerSco(QStringLiteral("A"), true) = Soldi(10.01);
    riga.odCPSValPerSco(QStringLiteral("A"), false) = Soldi(5.005);
    riga.odCPSValPerSco(QStringLiteral("A"), false, QStringLiteral("C2")) = Soldi(5.005);
    riga.odSValOmaggioPerSco = Soldi(100);
    ProvaPiede::CalcScontoPag(piede, NonIvati, 2);
    EXPECT_TRUE(piede.obApplScontoPag);
    EXPECT_EQ(riga.odScoPagam, Soldi(0.30));
    EXPECT_EQ(riga.odScoPagamOmaggio, Soldi(3));
    EXPECT_EQ(riga.odCPScoPagam(QStringLiteral("A"), true), Soldi(0.30));
    EXPECT_EQ(riga.odCPScoPagam(QStringLiteral("A"), false), Soldi(0.155));
    EXPECT_EQ(riga.odCPScoPagam(QStringLiteral("A"), false, QStringLiteral("C2")), Soldi(0.155));
}

TEST(ScontoPagamento, QuandoNonSiApplica)
{
    const struct {
        const char* caso;
        double sconto;
        double valore;
        double omaggi;
        double spese;
        bool applicato;
    } casi[] = {
        {"nessuno sconto", 0, 100, 0, 100, false},
        {"solo omaggi", 3, 0, 100, 0, false},
        {"valore negativo", 3, -100, 0, 0, false},
        {"solo spese", 3, 0, 0, 100, true},
    };
    for (const auto& c : casi) {
        scCalcPiedeFat piede(ContestoAzienda{});
        piede.odScontoPag = Soldi(c.sconto);
        scIva& riga = Riga(piede, 22);
        riga.odSValPerSco = Soldi(c.valore);
        riga.odSValOmaggioPerSco = Soldi(c.omaggi);
        riga.odSValSpesePerSco = Soldi(c.spese);
        riga.odCPSValSpesePerSco(QStringLiteral("A"), true) = Soldi(c.spese);
        ProvaPiede::CalcScontoPag(piede, NonIvati, 2);
        EXPECT_EQ(piede.obApplScontoPag, c.applicato) << c.caso;
        EXPECT_EQ(riga.odScoPagam, Currency()) << c.caso;
        EXPECT_EQ(riga.odScoPagamOmaggio, Currency()) << c.caso;
        EXPECT_EQ(riga.odCPScoPagamSpese(QStringLiteral("A"), true), c.applicato ? Soldi(3) : Currency()) << c.caso;
    }
}

// With prices including VAT the expense discount is taken on the expenses
// including VAT, where they are positive.
TEST(ScontoPagamento, SpeseConPrezziIvati)
{
    scCalcPiedeFat piede(ContestoAzienda{});
    piede.odScontoPag = Soldi(10);
    scIva& riga = Riga(piede, 22);
    riga.odSValSpesePerSco = Soldi(100);
    riga.odSValIvSpesePerSco = Soldi(122);
    riga.odCPSValIvSpesePerSco(QStringLiteral("A"), true) = Soldi(122);
    riga.odCPSValIvSpesePerSco(QStringLiteral("A"), false) = Soldi(61);
    ProvaPiede::CalcScontoPag(piede, Ivati, 2);
    EXPECT_EQ(riga.odScoPagamSpese, Soldi(12.20));
    EXPECT_EQ(riga.odCPScoPagamSpese(QStringLiteral("A"), true), Soldi(12.20));
    EXPECT_EQ(riga.odCPScoPagamSpese(QStringLiteral("A"), false), Soldi(6.10));
}

// Two counter-accounts of 0.03 at 22 %: the line's VAT is 0.01 (from
// 0.0132), each item's 0.01 (from 0.0066); the extra cent comes off the
// last counter-account and its item.
TEST(PassoIva, ResiduoSullUltimaContropartita)
{
    scCalcPiedeFat piede(ContestoAzienda{});
    scIva& riga = Riga(piede, 22);
    riga.AddControP(QStringLiteral("B"), QString(), QString());
    riga.odSVal = Soldi(0.06);
    for (const char* conto : {"A", "B"}) riga.odCPSVal(QString::fromLatin1(conto), false) = Soldi(0.03);
    ProvaPiede::CalcIva(piede, NonIvati, 2);
    EXPECT_EQ(riga.odImpon, Soldi(0.06));
    EXPECT_EQ(riga.odImpos, Soldi(0.01));
    EXPECT_EQ(piede.odTotIva, Soldi(0.01));
    EXPECT_EQ(riga.odCPImpos(QStringLiteral("A"), true), Soldi(0.01));
    EXPECT_EQ(riga.odCPImpos(QStringLiteral("A"), false), Soldi(0.01));
    EXPECT_EQ(riga.odCPImpos(QStringLiteral("B"), true), Soldi(0));
    EXPECT_EQ(riga.odCPImpos(QStringLiteral("B"), false), Soldi(0));
    EXPECT_EQ(riga.odCPImpon(QStringLiteral("B"), true), Soldi(0.03));
    EXPECT_FALSE(riga.obForzato);
}

// A net sum of 10.006 with 2 decimals: the counter-account first rounds to
// 10.01, is set back to 10.006 and its item lowered to 10.002.
TEST(PassoIva, ResiduoSullaVoce)
{
    scCalcPiedeFat piede(ContestoAzienda{});
    scIva& riga = Riga(piede, 22);
    riga.odSVal = Soldi(10.006);
    riga.odCPSVal(QStringLiteral("A"), false) = Soldi(10.006);
    ProvaPiede::CalcIva(piede, NonIvati, 2);
    EXPECT_EQ(riga.odCPImpon(QStringLiteral("A"), true), Soldi(10.006));
    EXPECT_EQ(riga.odCPImpon(QStringLiteral("A"), false), Soldi(10.002));
}

// The last counter-account's items take the difference at the first that
// stays non-negative, or at the first item when none does.
TEST(PassoIva, ResiduoSullaPrimaVoceCheRestaPositiva)
{
    scCalcPiedeFat piede(ContestoAzienda{});
    scIva& riga = Riga(piede, 0, true);
    riga.AddCdcComp(QStringLiteral("A"), QStringLiteral("C2"), QString());
    riga.odSVal = Soldi(10);
    riga.odCPSVal(QStringLiteral("A"), false) = Soldi(0.004);
    riga.odCPSVal(QStringLiteral("A"), false, QStringLiteral("C2")) = Soldi(10.004);
    ProvaPiede::CalcIva(piede, NonIvati, 2);
    // Items 0.004 and 10.004 round to 0.00 + 10.00: no difference, nothing moves.
    EXPECT_EQ(riga.odCPImpon(QStringLiteral("A"), true), Soldi(10));

    riga.odSVal = Soldi(9.99);
    riga.odCPSVal(QStringLiteral("A"), false) = Soldi(0.004);
    riga.odCPSVal(QStringLiteral("A"), false, QStringLiteral("C2")) = Soldi(10.004);
    ProvaPiede::CalcIva(piede, NonIvati, 2);
    // 10.00 against 9.99: the first item would go to -0.006, the second takes 0.01.
    EXPECT_EQ(riga.odCPImpon(QStringLiteral("A"), true), Soldi(9.99));
    EXPECT_EQ(riga.odCPImpon(QStringLiteral("A"), false), Soldi(0.004));
    EXPECT_EQ(riga.odCPImpon(QStringLiteral("A"), false, QStringLiteral("C2")), Soldi(9.994));

    riga.odSVal = Soldi(-1);
    ProvaPiede::CalcIva(piede, NonIvati, 2);
    // 10.00 against -1: no item stays non-negative, the first takes all 11.00.
    EXPECT_EQ(riga.odCPImpon(QStringLiteral("A"), false), Soldi(-10.996));
}

// Prices including VAT: the VAT is extracted; the line is forced only when
// the rate applied to the extracted taxable amount differs from the VAT by
// difference. An exempt line takes the amounts without VAT.
TEST(PassoIva, PrezziIvati)
{
    const struct {
        double aliquota;
        bool esente;
        double spese;
        double ivSpese;
        double impon;
        double impos;
        bool forzato;
    } casi[] = {
        {22, false, 0, 122, 100, 22, false},
        {22, false, 0, 0.05, 0.04, 0.01, false},
        {22, false, 0, 1.03, 0.84, 0.19, true},  // 0.84 × 22 % = 0.1848 -> 0.18, not 0.19
        {0, true, 50, 70, 50, 0, false},
    };
    for (const auto& c : casi) {
        scCalcPiedeFat piede(ContestoAzienda{});
        scIva& riga = Riga(piede, c.aliquota, c.esente);
        riga.obForzato = true;
        riga.odSValSpese = Soldi(c.spese);
        riga.odSValIvSpese = Soldi(c.ivSpese);
        riga.odCPSValIvSpese(QStringLiteral("A"), false) = Soldi(c.ivSpese);
        riga.odCPSValSpese(QStringLiteral("A"), false) = Soldi(c.spese);
        ProvaPiede::CalcIva(piede, Ivati, 2);
        EXPECT_EQ(riga.odImpon, Soldi(c.impon)) << c.ivSpese;
        EXPECT_EQ(riga.odImpos, Soldi(c.impos)) << c.ivSpese;
        EXPECT_EQ(riga.obForzato, c.forzato) << c.ivSpese;
        EXPECT_EQ(piede.odTotIva, Soldi(c.impos)) << c.ivSpese;
        EXPECT_EQ(riga.odCPImpon(QStringLiteral("A"), false) + riga.odCPImpos(QStringLiteral("A"), false),
                  riga.odCPTotImpoImpos(QStringLiteral("A"), false));
    }
}

// Gifts "S" enter the taxable amount and keep their own gift VAT; the
// payment discount comes off each discountable part; every run starts over.
TEST(PassoIva, OmaggiScontiERipetizione)
{
    scCalcPiedeFat piede(ContestoAzienda{});
    scIva& riga = Riga(piede, 10);
    riga.odSValOmaggioT = Soldi(50);
    riga.odSValPerSco = Soldi(200);
    riga.odScoPagam = Soldi(4);
    riga.odSValSpesePerSco = Soldi(10);
    riga.odScoPagamSpese = Soldi(0.2);
    for (int volta = 0; volta < 3; ++volta) ProvaPiede::CalcIva(piede, NonIvati, 2);
    EXPECT_EQ(riga.odImpon, Soldi(255.80));  // 50 + 196 + 9.80
    EXPECT_EQ(riga.odImpos, Soldi(25.58));
    EXPECT_EQ(riga.odIvaOmaggioT, Soldi(5));
    EXPECT_EQ(riga.odImpOmaggioT, Soldi(50));
    EXPECT_EQ(riga.odBaseScoPagam, Soldi(210));
    EXPECT_EQ(riga.odTotScoPagam, Soldi(4.2));
    EXPECT_EQ(piede.odTotIva, Soldi(25.58));
}

// Expenses including VAT on the line, its counter-accounts and "CD" items;
// an item with a cost centre is left alone, an exempt line keeps its amount.
TEST(SpeseIvate, LineaContropartitaEVoceCD)
{
    scCalcPiedeFat piede(ContestoAzienda{});
    scIva& riga = Riga(piede, 22);
    riga.AddCdcComp(QStringLiteral("A"), QStringLiteral("C2"), QString());
    riga.odSValSpese = Soldi(100);
    riga.odSValSpesePerSco = Soldi(10);
    riga.odCPSValSpese(QStringLiteral("A"), true) = Soldi(100);
    riga.odCPSValSpese(QStringLiteral("A"), false) = Soldi(50);
    riga.odCPSValSpese(QStringLiteral("A"), false, QStringLiteral("C2")) = Soldi(50);
    piede.ogIve.AddIva(QStringLiteral("E1"));
    scIva& esente = piede.ogIve.ogIva(QStringLiteral("E1"));
    esente.obIvaEsente = true;
    esente.odAliquota = Soldi(22);
    esente.odSValSpese = Soldi(50);
    piede.CalcIvSpese(2);
    EXPECT_EQ(riga.odSValIvSpese, Soldi(122));
    EXPECT_EQ(riga.odSValIvSpesePerSco, Soldi(12.20));
    EXPECT_EQ(riga.odCPSValIvSpese(QStringLiteral("A"), true), Soldi(122));
    EXPECT_EQ(riga.odCPSValIvSpese(QStringLiteral("A"), false), Soldi(61));
    EXPECT_EQ(riga.odCPSValIvSpese(QStringLiteral("A"), false, QStringLiteral("C2")), Currency());
    EXPECT_EQ(esente.odSValIvSpese, Soldi(50));
}

TEST(SpeseScadenze, ConteggioEAccesso)
{
    const auto errore = [](const std::function<void()>& azione) {
        try {
            azione();
        } catch (const ErroreRuntime& e) {
            return e.numero();
        }
        return 0L;
    };
    scCalcPiedeFat piede(ContestoAzienda{});
    EXPECT_EQ(piede.oiSpeseScadNum(), 0);
    EXPECT_EQ(errore([&] { piede.odSpeseScad(1); }), 9);

    const struct {
        std::vector<double> spese;
        int attese;
    } casi[] = {{{0.0}, 0}, {{0.000000004}, 0}, {{2.0}, 1}, {{0.0, 0.0, 0.0}, 3}};
    for (const auto& c : casi) {
        ProvaPiede::ImpostaSpeseScad(piede, c.spese);
        EXPECT_EQ(piede.oiSpeseScadNum(), c.attese);
    }
    piede.odSpeseScad(2, 1.5);
    EXPECT_EQ(piede.odSpeseScad(2), 1.5);
    EXPECT_EQ(errore([&] { piede.odSpeseScad(4); }), 9);
    EXPECT_EQ(errore([&] { piede.odSpeseScad(0, 1); }), 9);
}

}  // namespace
