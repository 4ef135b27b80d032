// The ends the recovery reaches on each engine: an invoice edit stopped
// right after each of its phases (in process, by OsservatoreFasi), then
// recovered, compared table by table with the company before the edit or
// after the uninterrupted one; a stock movement's undo compared with the
// company before posting. The kills of the same runs, on SQLite files, are
// in test_interruzione_ripristino.cpp.

#include "frame/locks/fasi.h"
#include "frame/locks/giornale.h"
#include "tests/recovery/fixturerecupero.h"
#include "tests/recovery/modificafattura.h"
#include "tests/support/istantanea.h"
#include "tools/demogen/aggiornamentodemo.h"

namespace {

constexpr int kRighe = 12;

// What the observer throws to stop the edit where a kill would.
struct Fermata {};

class FasiModifica : public SuRecupero {
protected:
    void TearDown() override
    {
        OsservatoreFasi = nullptr;
        SuRecupero::TearDown();
    }

    Istantanea Foto() { return FotografaTabelle(Db(), Conn()); }
    // Invoices 37 and 38 as before any edit, with an empty journal.
    void Ripristina()
    {
        for (const char* tabella :
             {"FatTest", "FatDett", "FatLiv", "FatMatr", "FattRintraccia", "FatDetFe", "FatDettApp", "FatLivApp",
              "FatMatrApp", "FattRintracciaApp", "FatDetFeApp", "LockGest"})
            Esegui(QStringLiteral("DELETE FROM ") + QLatin1String(tabella));
        GeneraFatture(Contesto(), kRighe);
    }
    // The edit, stopped right after `fase` is committed.
    void ModificaFinoA(const QString& fase)
    {
        OsservatoreFasi = [fase](const QString&, int, long, const QString& scritta) {
            if (scritta == fase) throw Fermata{};
        };
        EXPECT_THROW(ModificaFattura(Contesto()), Fermata);
        OsservatoreFasi = nullptr;
        EXPECT_EQ(Db().LivelloTransazione(Conn()), 0);
    }
    QString FaseFattura()
    {
        const std::optional<VoceGiornale> voce =
            LeggiVoceGiornale(Contesto(), QStringLiteral("F"), kAnnoModifica, kFatturaModificata);
        return voce ? voce->stato : QString();
    }
    // The invoice dialog's recovery, its questions answered as given.
    void Recupera(const std::vector<int>& risposte)
    {
        msg.emplace();
        for (int risposta : risposte) msg->Rispondi(risposta);
        RecuperaFattura(Contesto());
    }
};

TEST_P(FasiModifica, OgniFaseDellaModificaSiRiprendeOSiAbbandona)
{
    Ripristina();
    const Istantanea prima = Foto();
    ModificaFattura(Contesto());
    const Istantanea modificata = Foto();
    ASSERT_NE(TabelleCambiate(prima, modificata), QStringList());

    for (const FermoModifica& caso : FermiModifica()) {
        SCOPED_TRACE(caso.Nome());
        Ripristina();
        ModificaFinoA(QString::fromLatin1(caso.fase));
        ASSERT_EQ(FaseFattura(), QString::fromLatin1(caso.fase));
        Recupera(caso.risposte);
        EXPECT_EQ(FaseFattura(), QString());
        const Istantanea dopo = Foto();
        EXPECT_EQ(TabelleCambiate(caso.fine == FermoModifica::Prima ? prima : modificata, dopo), QStringList());
        Recupera({});
        EXPECT_EQ(TabelleCambiate(dopo, Foto()), QStringList());
    }
}

TEST_P(FasiModifica, LAnnullamentoDelMovimentoTornaAPrimaDellaRegistrazione)
{
    {
        QSqlDatabase sql = Db().Database(Conn());
        GeneraMovimentiAggiornamento(sql, DialettoDb(), {.documenti = 1, .righe = 1});
    }
    const Istantanea primaDiPostare = Foto();
    PostaMovimento(Contesto(), 40);
    ASSERT_NE(TabelleCambiate(primaDiPostare, Foto()), QStringList());
    AnnullaMovimento(Contesto());
    const Istantanea dopo = Foto();
    // The sale's cost rows that the posting added stay, without quantities or values.
    EXPECT_EQ(TabelleCambiate(primaDiPostare, dopo), QStringList({"articolicosti", "lockgest", "movmagtes"}));
    EXPECT_EQ(Righe("SELECT COUNT(*) FROM ArticoliCosti WHERE QtaVenduto <> 0 OR ValVenduto <> 0 OR QtaAcquisti <> 0 "
                    "OR ValAcquisti <> 0"),
              QStringList({"0"}));
    EXPECT_EQ(dopo.value("lockgest").size(), primaDiPostare.value("lockgest").size() - 1);
    EXPECT_EQ(dopo.value("movmagtes").size(), primaDiPostare.value("movmagtes").size() - 1);
    AnnullaMovimento(Contesto());
    EXPECT_EQ(TabelleCambiate(dopo, Foto()), QStringList());
}

ISTANZIA_SU_MOTORE(FasiModifica);

}  // namespace
