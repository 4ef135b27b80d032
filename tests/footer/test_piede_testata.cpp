#include "tests/footer/fixturepiede.h"

#include <gtest/gtest.h>

namespace {

using PiedeTestata = SuPiede;

TEST_P(PiedeTestata, TestataMancante)
{
    const auto piede = Calcola(15);
    EXPECT_EQ(piede->oiNumErrori, 1);
    EXPECT_EQ(
        piede->osErrori,
        QStringLiteral(
            "Errore n°0 : Non è stata trovata la testata del doc. 15 2024 in  CalcPiedeFat (Lettura testata) \r\n"));
    EXPECT_EQ(piede->odTotFattura, Currency());
    EXPECT_EQ(piede->ogIve.ocCollIva.Conta(), 0);
}

TEST_P(PiedeTestata, DocumentoSenzaDettagli)
{
    Testata(3);
    auto piede = Calcola(3);
    EXPECT_EQ(piede->osErrori,
              QStringLiteral(
                  "Errore n°0 : Documento senza dettagli: 3 2024 in  CalcPiedeFat (Lettura Dettagli Normali) \r\n"));

    // A caller that accepts documents without lines gets the empty footer and no error.
    piede->obErrNoDett = false;
    piede->CalcPiedeFat(2024, 3);
    EXPECT_EQ(piede->oiNumErrori, 0);
    EXPECT_EQ(piede->odTotFattura, Currency());
}

// A second calculation on the same object starts from an empty log and tree.
TEST_P(PiedeTestata, SecondoCalcoloRipartePulito)
{
    Testata(1);
    Riga(1, 1, QStringLiteral("22"), 100);
    auto piede = Calcola(99);
    ASSERT_EQ(piede->oiNumErrori, 1);
    piede->CalcPiedeFat(2024, 1);
    EXPECT_EQ(piede->oiNumErrori, 0);
    EXPECT_EQ(piede->odTotFattura, C(122));
    piede->CalcPiedeFat(2024, 99);
    EXPECT_EQ(piede->oiNumErrori, 1);
    EXPECT_EQ(piede->ogIve.ocCollIva.Conta(), 0);
    EXPECT_EQ(piede->odTotFattura, Currency());
}

// The header query selects per table only the columns it has: a DDT header
// has no rounding allowance nor stamp flag, a purchase order takes the
// supplier's account, a table name in any case is the same table, and a
// header without ScoPagSuDett is read without it.
TEST_P(PiedeTestata, TabelleDiTestata)
{
    Testata(1, {{"Acconto", 10.0}}, QStringLiteral("DdtTest"));
    Riga(1, 1, QStringLiteral("22"), 100, {}, QStringLiteral("DdtDett"));
    Testata(2, {{"Acconto", 20.0}}, QStringLiteral("OrdAcqTes"));
    Riga(2, 1, QStringLiteral("10"), 100, {}, QStringLiteral("DdtDett"));
    Testata(3, {{"Abbuono", 0.5}});
    Riga(3, 1, QStringLiteral("22"), 100);

    const struct {
        const char* testa;
        const char* dettagli;
        const char* tipoGest;
        int numRif;
        double pagare;
    } casi[] = {
        {"DdtTest", "DdtDett", "", 1, 112.00},    // 122 - 10 advance
        {"OrdAcqTes", "DdtDett", "A", 2, 90.00},  // 110 - 20 advance
        {"fattest", "FatDett", "", 3, 121.50},    // 122 - 0.50 allowance
    };
    for (const auto& caso : casi) {
        scCalcPiedeFat piede(Azienda());
        piede.osTabTesta = QString::fromLatin1(caso.testa);
        piede.osTabDett = QString::fromLatin1(caso.dettagli);
        piede.osTipoGest = QString::fromLatin1(caso.tipoGest);
        piede.CalcPiedeFat(2024, caso.numRif);
        EXPECT_EQ(piede.oiNumErrori, 0) << caso.testa << " " << piede.osErrori.toStdString();
        EXPECT_EQ(piede.odTotPagare, C(caso.pagare)) << caso.testa;
    }
}

// A failing query is logged with its step and the calculation stops there.
TEST_P(PiedeTestata, ErroreDiEsecuzioneNelLog)
{
    Testata(1);
    Riga(1, 1, QStringLiteral("22"), 100);
    scCalcPiedeFat piede(Azienda());
    piede.osTabTesta = QStringLiteral("FatTest");
    piede.osTabDett = QStringLiteral("FatDett");
    piede.osTabSpese = QStringLiteral("SpeseInesistenti");
    piede.CalcPiedeFat(2024, 1);
    EXPECT_EQ(piede.oiNumErrori, 1);
    EXPECT_TRUE(piede.osErrori.contains(QStringLiteral(" in  CalcPiedeFat (Lettura Spese) \r\n")))
        << piede.osErrori.toStdString();
    EXPECT_EQ(piede.odTotFattura, Currency());
}

ISTANZIA_SU_MOTORE(PiedeTestata);

}  // namespace
