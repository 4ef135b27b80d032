/*
 * Moves a staged document into the live tables, empties the staging tables and checks what each
 * step leaves behind. SetUp fills both sides for the same key and takes the lock, keeping the
 * nomeRs it reads back in m_rs for Ripristina to pass on. One test runs the move, resumes it and
 * clears the rows; the other checks which tables CancDocTabelle agrees to empty.
 */
#include "engines/docupdate/appoggiodocumento.h"
#include "frame/core/contestoazienda.h"
#include "frame/locks/comlock.h"
#include "tests/ddtexchange/aziendaddt.h"
#include "tests/support/messaggi_scriptati.h"

namespace {

// The staging routines on DDT 2024/5, staged with two rows, one level row and
// a serial number, and locked as the import locks it.
class AppoggioDdtTest : public SuDdt {
protected:
    void SetUp() override
    {
        SuDdt::SetUp();
        // A skip raised in the base SetUp returns only from that function, so this one has to stop
        // by itself before it inserts anything.
        if (IsSkipped()) return;
        Inserisci("DdtTest", {{"Anno", 2024}, {"NumRif", 5}, {"DataRif", QDate(2024, 3, 20)}});
        for (int r : {1, 2}) Inserisci("DdtDettApp", {{"Anno", 2024}, {"NumRif", 5}, {"RigDet", r}, {"RigLiv", r}});
        Inserisci("DdtLivApp", {{"Anno", 2024}, {"NumRif", 5}, {"RigLiv", 1}, {"Livello1", "S"}, {"Livello2", "BLU"}});
        Inserisci("DdtMatrApp", {{"Anno", 2024}, {"NumRif", 5}, {"RigLiv", 1}, {"Matricola", "M1"}});
        // Row 9 and its serial number are older live content of the same DDT; a restore that
        // deletes first must leave neither behind.
        Inserisci("DdtDett", {{"Anno", 2024}, {"NumRif", 5}, {"RigDet", 9}, {"RigLiv", 9}});
        Inserisci("DdtMatr", {{"Anno", 2024}, {"NumRif", 5}, {"RigLiv", 9}, {"Matricola", "VECCHIA"}});
        Blocco b;
        b.stato = "0";
        b.tipo = "D";
        b.anno = 2024;
        b.numReg = 5;
        b.nomeRs.clear();
        b.gestione = "D";
        ASSERT_EQ(BloccaDocumento(ContestoAzienda::Corrente(), b), BloccoPreso);
        m_rs = b.nomeRs;
    }
    bool Ripristina(bool cancellaPrima)
    {
        return RipriDocDaAppoggio(ContestoAzienda::Corrente(), FamigliaDocumento::Ddt(), 2024, 5, false, cancellaPrima,
                                  m_rs, false);
    }
    QString m_rs;
};

TEST_P(AppoggioDdtTest, RipristinoSpostaLeRigheEScriveLeFasi)
{
    ASSERT_TRUE(Ripristina(true));
    EXPECT_EQ(Righe("SELECT Stato FROM LockGest WHERE NumReg = 5"), QStringList({"8"}));
    EXPECT_EQ(Righe("SELECT RigDet FROM DdtDett WHERE NumRif = 5 ORDER BY RigDet"), QStringList({"1", "2"}));
    EXPECT_EQ(Righe("SELECT Livello1 FROM DdtLiv WHERE NumRif = 5"), QStringList({"S"}));
    EXPECT_EQ(Righe("SELECT Matricola FROM DdtMatr WHERE NumRif = 5"), QStringList({"M1"}));
    // Rows and level rows stay staged for the caller; serial numbers were moved.
    EXPECT_EQ(Righe("SELECT Count(*) FROM DdtDettApp"), QStringList({"2"}));
    EXPECT_TRUE(Righe("SELECT * FROM DdtMatrApp").isEmpty());

    // Resumed at "8" after the serial numbers were moved: nothing is lost.
    ASSERT_TRUE(Ripristina(false));
    // DdtMatrApp is already empty here, so deleting the live serial numbers again would lose M1
    // with nothing to copy back. The detail rows are still staged, and the second run must not
    // double rows 1 and 2.
    EXPECT_EQ(Righe("SELECT Matricola FROM DdtMatr WHERE NumRif = 5"), QStringList({"M1"}));
    EXPECT_EQ(Righe("SELECT RigDet FROM DdtDett WHERE NumRif = 5 ORDER BY RigDet"), QStringList({"1", "2"}));

    ASSERT_TRUE(CancDocTabelle(ContestoAzienda::Corrente(), 2024, 5, "DdtDettApp", "DdtLivApp", std::nullopt, true,
                               "DdtMatrApp"));
    EXPECT_TRUE(Righe("SELECT * FROM DdtDettApp").isEmpty());
    EXPECT_TRUE(Righe("SELECT * FROM DdtLivApp").isEmpty());
}

TEST_P(AppoggioDdtTest, SvuotamentoRifiutaLeTabelleVive)
{
    // With controllo true a live table is refused, be it the detail table or, in the second case,
    // the serial number table next to a staging name. With controllo false the same DdtDett is
    // accepted.
    const struct {
        const char* dettagli;
        bool controllo;
        const char* matricole;
        bool esito;
    } casi[] = {{"DdtDett", true, "", false}, {"DdtDettAPP", true, "DdtMatr", false}, {"DdtDett", false, "", true}};
    for (const auto& c : casi) {
        MessaggiScriptati msg;
        EXPECT_EQ(CancDocTabelle(ContestoAzienda::Corrente(), 2024, 5, c.dettagli, QString(), std::nullopt, c.controllo,
                                 c.matricole),
                  c.esito);
        EXPECT_EQ(msg.Testi(), c.esito ? QStringList() : QStringList({"Nome File non valido"}));
    }
}

ISTANZIA_SU_MOTORE(AppoggioDdtTest);

}  // namespace
