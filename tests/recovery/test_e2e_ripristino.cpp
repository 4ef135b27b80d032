/*
 * Runs recovery of interrupted work end to end: rows written straight into the lock journal
 * imitate a job that stopped halfway, then the menu process launches the real program to repair
 * it. Each test prepares the database, calls Lancia, and only then reads the program output and
 * the tables, since the launch ends by waiting for the finish. Both tests expect an empty journal
 * at the end.
 */
#include "tests/support/processoprova.h"
#include "tests/support/righedb.h"

#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

constexpr int kAttesaRipristino = 120000;

// A demo company of 2025 with its menu database and suite INI, its journal
// replaced by the rows `giornale` writes.
class RipristinoE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        const EsitoProgramma demo = CreaAziendaDemo(QStringLiteral(CARDELLO_DEMOGEN), cartella.path(),
                                                    {"--documenti", "40", "--anno", "2025", "--anni", "1"});
        ASSERT_EQ(demo.codice, 0) << demo.uscita.toStdString();
        // Starts from an empty journal, so the final count of zero depends only on the rows a test
        // inserts itself.
        Esegui({"DELETE FROM LockGest"});
    }

    QString File(const QString& nome) const { return cartella.filePath(nome); }
    void Esegui(const QStringList& istruzioni) { EseguiNelDatabase(File("azienda.db"), istruzioni); }
    long Numero(const QString& sql) { return ContaNelDatabase(File("azienda.db"), sql); }
    // The stand-in menu launches the real program on the job, the user
    // confirms the step on the first row, then `dopo` runs.
    EsitoProgramma Lancia(const QString& lavoro, const QStringList& dopo)
    {
        // Argument order matters: the answer is registered ahead of the press of comOk, and `dopo`
        // falls between that press and the final wait. Every launch gets a fresh id.
        return EseguiProgramma(
            QStringLiteral(CARDELLO_MENU),
            QStringList{"--senza-finestra", "--db", File("menu.db"), "--ini", File("velmar.ini"), "--id",
                        QUuid::createUuid().toString(QUuid::WithoutBraces), "--data-lavoro", "15/03/2026",
                        "--programma", QStringLiteral(CARDELLO_PROGRAMMA), "--lancia", lavoro, "--attendi-form", lavoro,
                        "--comando", "rispondi=[&Esegui]", "--comando", "premi=comOk"}
                + dopo + QStringList{"--attendi-fine"},
            cartella.path(), kAttesaRipristino);
    }

    // Google Test builds a new fixture for each test, so each one has its own directory and
    // company, deleted with the fixture.
    QTemporaryDir cartella;
};

TEST_F(RipristinoE2E, IlLockDdtSenzaPadreSiEliminaEIlProgrammaTermina)
{
    // The row names invoice 2025/99 as its parent, and the emptied journal has no such row, which
    // makes this lock an orphan. The doubled apostrophe is SQL escaping: the stored user is
    // D'Angelo.
    Esegui(
        {"INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione, PadreTipo, PadreAnno, PadreNumReg) "
         "VALUES ('D', 2025, 3, 'D''Angelo', '5', '0', 'F', 2025, 99)"});
    const EsitoProgramma e = Lancia(QStringLiteral("frmUnLockDdt"), {});
    EXPECT_EQ(e.codice, 0);
    EXPECT_CONTAINS(e.uscita, "Elimino lock senza padre -> &Esegui");
    EXPECT_CONTAINS(e.uscita, "programma K1 terminato (codice 0)");
    EXPECT_EQ(Numero("SELECT COUNT(*) AS n FROM LockGest"), 0);
}

TEST_F(RipristinoE2E, UnaModificaInterrottaInAggiornamentoVaNelDocumento)
{
    const long numero = Numero("SELECT MAX(NumRif) AS n FROM FatTest WHERE Anno = 2025");
    const long righe =
        Numero(QStringLiteral("SELECT COUNT(*) AS n FROM FatDett WHERE Anno = 2025 AND NumRif = %1").arg(numero));
    // With at least two rows, one staged row is still left after the last is deleted.
    ASSERT_GT(righe, 1);
    // The leading space lets the clause be appended directly to a table name, and the same key
    // then selects the document in both FatDett and FatDettApp.
    const QString chiave = QStringLiteral(" WHERE Anno = 2025 AND NumRif = %1").arg(numero);
    // The edit deleted the last row; the program stopped while copying the staged rows back.
    Esegui({"INSERT INTO FatDettApp SELECT * FROM FatDett" + chiave,
            QStringLiteral("DELETE FROM FatDettApp%1 AND RigDet = %2").arg(chiave).arg(righe),
            QStringLiteral("INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione) "
                           "VALUES ('F', 2025, %1, 'mario', '8', 'F')")
                .arg(numero)});
    const EsitoProgramma e = Lancia(QStringLiteral("frmUnLockFat"), {"--comando", "fine"});
    EXPECT_CONTAINS(e.uscita, "Dettaglio in Aggiornamento | Completare l'Aggiornamento -> &Esegui");
    // FatDett itself still holds every row before the launch, so one row fewer proves that the
    // staged copy replaced the document. With 3 rows, 2 are staged and 2 must remain.
    EXPECT_EQ(Numero("SELECT COUNT(*) AS n FROM FatDett" + chiave), righe - 1);
    EXPECT_EQ(Numero("SELECT COUNT(*) AS n FROM LockGest"), 0);
}

}  // namespace
