/*
 * Checks how staged rows become the live rows of an invoice and how the staging tables are
 * emptied, with the e-invoice rows followed at each step. RipriDocDaAppoggio moves the rows and
 * records its progress in the journal row, so it can be called again on the same lock;
 * CancDocTabelle only deletes, and only from staging tables. The lock recordset m_rs is shared by
 * the whole test and released at its end.
 */
#include "engines/docupdate/appoggiodocumento.h"
#include "frame/locks/comlock.h"
#include "frame/locks/gggestrs.h"
#include "tests/docupdate/fixturedocupdate.h"

namespace {

// The staging routines on invoice 2024/7: staged rows 1 and 2 with an
// e-invoice row, live row 9 with its own e-invoice row, locked at "P".
class AppoggioFatturaTest : public SuAggiornamento {
protected:
    void SetUp() override
    {
        SuAggiornamento::SetUp();
        if (IsSkipped()) return;
        Testata(7);
        // Row numbers tell the two sets apart: 1 and 2 can come only from staging, 9 only from the
        // live table.
        for (int r : {1, 2}) Riga(7, r, "22", 10.0, {{"RigLiv", r}}, "FatDettApp");
        Inserisci("FatDetFeApp", {{"Anno", 2024}, {"NumRif", 7}, {"RigLiv", 2}});
        Riga(7, 9, "22", 5.0, {{"RigLiv", 9}});
        Inserisci("FatDetFe", {{"Anno", 2024}, {"NumRif", 7}, {"RigLiv", 9}});
        Lock("F", 2024, 7, "P");
        // Opened after the journal row is written, or the recordset would be empty.
        m_rs = ApriLock(7);
    }
    bool Ripristina(bool cancellaPrima)
    {
        return RipriDocDaAppoggio(Contesto(), FamigliaDocumento::Fatture(), 2024, 7, false, cancellaPrima, m_rs, false);
    }
    QString m_rs;
};

TEST_P(AppoggioFatturaTest, LeRigheFatturaElettronicaSeguonoIlRipristino)
{
    // Live row 9 is replaced, not joined, by 1 and 2, and the phase moves from "P" to "8".
    ASSERT_TRUE(Ripristina(true));
    EXPECT_EQ(Righe("SELECT Stato FROM LockGest WHERE NumReg = 7"), QStringList({"8"}));
    EXPECT_EQ(Righe("SELECT RigDet FROM FatDett WHERE NumRif = 7 ORDER BY RigDet"), QStringList({"1", "2"}));
    EXPECT_EQ(Righe("SELECT RigLiv FROM FatDetFe WHERE NumRif = 7"), QStringList({"2"}));
    EXPECT_TRUE(Righe("SELECT * FROM FatDetFeApp").isEmpty());

    // Resumed at "8" once the e-invoice rows were moved: they are not lost.
    ASSERT_TRUE(Ripristina(false));
    // The staging table is already empty here, so clearing the live rows again would leave nothing
    // to put back.
    EXPECT_EQ(Righe("SELECT RigLiv FROM FatDetFe WHERE NumRif = 7"), QStringList({"2"}));
    SbloccaDocumento(m_rs, true);
}

TEST_P(AppoggioFatturaTest, LoSvuotamentoToglieSoloLeRigheInAppoggioERifiutaLeTabelleVive)
{
    // One live name, FatDetFe in the last place, is enough to have the call refused.
    EXPECT_FALSE(CancDocTabelle(Contesto(), 2024, 7, "FatDettApp", "FatLivApp", std::nullopt, true, "FatMatrApp",
                                "FattRintracciaApp", "FatDetFe"));
    EXPECT_EQ(m_messaggi.Ultimo().testo, QStringLiteral("Nome File non valido"));
    // Row 9 proves that the refusal comes before the delete.
    EXPECT_EQ(Righe("SELECT RigLiv FROM FatDetFe WHERE NumRif = 7"), QStringList({"9"}));

    EXPECT_TRUE(CancDocTabelle(Contesto(), 2024, 7, "FatDettApp", "FatLivApp", std::nullopt, true, "FatMatrApp",
                               "FattRintracciaApp", "FatDetFeApp"));
    EXPECT_TRUE(Righe("SELECT * FROM FatDetFeApp").isEmpty());
    EXPECT_TRUE(Righe("SELECT * FROM FatDettApp").isEmpty());
    EXPECT_EQ(Righe("SELECT RigLiv FROM FatDetFe WHERE NumRif = 7"), QStringList({"9"}));
    SbloccaDocumento(m_rs, true);
}

// Without an instantiation the TEST_P cases above would not run.
ISTANZIA_SU_MOTORE(AppoggioFatturaTest);

}  // namespace
