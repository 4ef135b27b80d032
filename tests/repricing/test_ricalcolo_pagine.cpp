#include "frame/arith/livello_assente.h"
#include "tests/repricing/aziendaricalcolo.h"
#include "tests/support/guastoiniettato.h"

#include <QDate>

namespace {

// More documents than one read of the run holds, each with a sized row
// between two plain ones: on a server the run keeps a document's row changes
// and writes them together, the level rows with their main row.
class RicalcoloPagine : public SuRicalcolo {
protected:
    static constexpr int kDocumenti = 201;

    void SetUp() override
    {
        SuRicalcolo::SetUp();
        if (IsSkipped()) return;
        m_menu.parametri.insert("Mag.GesTaglie", "S");
        Articolo("TAG", {{"LivGruppo1", "TG"}, {"FlagLivLis", 1}});
        for (const char* l : {"S", "M", "L"}) Prezzo("TAG", "BASE", QDate(2024, 1, 1), 10, {{"Livello1", l}});
        Prezzo("ART", "BASE", QDate(2024, 1, 1), 10);
        for (int numRif = 1; numRif <= kDocumenti; ++numRif) {
            Documento("FatTest", numRif);
            RigaArticolo("FatDett", numRif, 1, "ART", 1);
            RigaArticolo("FatDett", numRif, 2, "TAG", 6);
            RigaArticolo("FatDett", numRif, 3, "ART", 2);
            TaglieFattura(numRif, 2);
        }
    }

    double Riga(int numRif, int rigDet, const char* colonna)
    {
        return Numero("FatDett", QStringLiteral("NumRif = %1 AND RigDet = %2").arg(numRif).arg(rigDet), colonna);
    }
    double Livello(int numRif, const char* livello)
    {
        return Numero("FatLiv", QStringLiteral("NumRif = %1 AND Livello1 = '%2'").arg(numRif).arg(livello),
                      "ValTotale");
    }
    double Totale(int numRif) { return Numero("FatTest", QStringLiteral("NumRif = %1").arg(numRif), "TotMerce"); }

    // Document numRif as the run writes it: 10 + (10 + 20 + 30) + 20.
    void Ricalcolato(int numRif)
    {
        SCOPED_TRACE(numRif);
        EXPECT_DOUBLE_EQ(Riga(numRif, 1, "ValTotale"), 10);
        EXPECT_DOUBLE_EQ(Livello(numRif, "S"), 10);
        EXPECT_DOUBLE_EQ(Livello(numRif, "M"), 20);
        EXPECT_DOUBLE_EQ(Livello(numRif, "L"), 30);
        EXPECT_DOUBLE_EQ(Riga(numRif, 2, "ValTotale"), 60);
        EXPECT_DOUBLE_EQ(Riga(numRif, 2, "ValUnitario"), 10);
        EXPECT_DOUBLE_EQ(Riga(numRif, 3, "ValTotale"), 20);
        EXPECT_DOUBLE_EQ(Totale(numRif), 90);
    }
};

TEST_P(RicalcoloPagine, OgniDocumentoScriveTutteLeSueRigheOltreLaPagina)
{
    SelezioneRicalcolo selezione;
    selezione.fatture = true;
    ASSERT_EQ(Ricalcola(selezione), RicalcoloPrezzi::Esito::Terminata) << m_msg.Testi().join(" | ").toStdString();
    for (int numRif : {1, 2, 199, 200, 201}) Ricalcolato(numRif);
}

// A level row that cannot be written ends the run: its document stays as it
// was, the documents before it, on the page before, are written.
TEST_P(RicalcoloPagine, UnaRigaDiLivelloNonScrittaFermaIlGiroESalvaIDocumentiPrima)
{
    const double totalePrima = Totale(kDocumenti);
    const GuastoIniettato guasto(Db(), Conn(), "FatLiv", "UPDATE",
                                 QStringLiteral("NEW.NumRif = %1 AND NEW.Livello1 = 'M'").arg(kDocumenti));
    SelezioneRicalcolo selezione;
    selezione.fatture = true;
    EXPECT_EQ(Ricalcola(selezione), RicalcoloPrezzi::Esito::Errore);
    EXPECT_TRUE(m_msg.Ultimo().testo.contains("guasto iniettato")) << m_msg.Ultimo().testo.toStdString();
    for (int numRif : {1, 200}) Ricalcolato(numRif);
    EXPECT_DOUBLE_EQ(Riga(kDocumenti, 1, "ValTotale"), 1);
    for (const char* l : {"S", "M", "L"}) EXPECT_DOUBLE_EQ(Livello(kDocumenti, l), 0) << l;
    EXPECT_DOUBLE_EQ(Riga(kDocumenti, 2, "ValTotale"), 1);
    EXPECT_DOUBLE_EQ(Totale(kDocumenti), totalePrima);
}

ISTANZIA_SU_MOTORE(RicalcoloPagine);

}  // namespace
