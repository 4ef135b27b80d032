// The recovery of a DDT-to-invoice run and of a DDT deletion, launched from
// the stand-in menu without window, the user's hand automated
// (cardello_passievasione.cpp).
#include "platform/data/dbazienda.h"
#include "schema/schema.h"
#include "tests/support/processoprova.h"
#include "tests/support/righedb.h"
#include "tools/demogen/aggiornamentodemo.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUuid>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr int kAttesaEvasione = 180000;

// Each test gets its own fixture and so its own temporary folder. A test first fills a company,
// then runs the menu to its end, and only then counts rows in the company file.
class PassiEvasioneE2E : public ::testing::Test {
protected:
    QString File(const QString& nome) const { return m_cartella.filePath(nome); }

    // The demo's menu database and suite INI, with a company of its own in place of the demo's.
    void Azienda(const std::function<void(DbAzienda&, const QString&)>& riempi)
    {
        // The generator is run for the menu database and the INI; the company it makes is thrown
        // away below.
        const EsitoProgramma demo = CreaAziendaDemo(QStringLiteral(CARDELLO_DEMOGEN), m_cartella.path(),
                                                    {"--documenti", "10", "--anno", "2024", "--anni", "1"});
        // A fatal assertion leaves only this function, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_EQ(demo.codice, 0) << demo.uscita.toStdString();
        QFile::remove(File("azienda.db"));
        // Leaves a file of zero bytes, which SQLite opens as an empty database, ready for the
        // schema.
        QFile(File("azienda.db")).open(QIODevice::WriteOnly);
        DbAzienda db;
        const QString conn = db.ApriConnessione(File("azienda.db"));
        {
            // The block ends this handle's life before the connection is filled and closed.
            QSqlDatabase sql = db.Database(conn);
            ApplicaSchemaAzienda(sql, Dialetto::Sqlite);
        }
        riempi(db, conn);
        // Closed before the menu starts, so this connection does not stay open beside the launched
        // program.
        db.ChiudiConnessione(conn);
    }
    // Two invoices made from one DDT with one movement: the first on the worklist.
    void Evasione()
    {
        Azienda([](DbAzienda& db, const QString& conn) {
            QSqlDatabase sql = db.Database(conn);
            GeneraMovimentiAggiornamento(sql, Dialetto::Sqlite,
                                         {.tipo = OpzioniMovimenti::EvasioneInterrotta,
                                          .documenti = 1,
                                          .righe = 2,
                                          .anno = 2024,
                                          .fatture = 2,
                                          .chiuse = 1});
            // The generated data is bent into the shared case: the rows of invoice 2 get number 1
            // as their source, and the "D" and "M" locks numbered 2 go, leaving those of document
            // 1 for both invoices.
            db.Execute(conn, "UPDATE FatDett SET NumRifProv = 1 WHERE NumRif = 2");
            db.Execute(conn, "DELETE FROM LockGest WHERE NumReg = 2 AND Tipo IN ('D', 'M')");
        });
    }
    // Launches `lavoro` and waits for the menu to end. `fasi` goes into the menu's environment,
    // not among its arguments: one phase ("5"), several separated by commas ("0,5"), or empty.
    EsitoProgramma Lancia(const QString& lavoro, const QString& fasi)
    {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("CARDELLO_E2E_FASI"), fasi);
        return EseguiProgramma(
            QStringLiteral(CARDELLO_MENU),
            {"--senza-finestra", "--db", File("menu.db"), "--ini", File("velmar.ini"), "--id",
             QUuid::createUuid().toString(QUuid::WithoutBraces), "--utente", "DEMO", "--data-lavoro", "15/03/2024",
             "--programma", QStringLiteral(CARDELLO_PASSIEVASIONE), "--lancia", lavoro, "--attendi-fine"},
            m_cartella.path(), kAttesaEvasione, ambiente);
    }
    long Conta(const QString& sql) const { return ContaNelDatabase(File("azienda.db"), sql); }

    QTemporaryDir m_cartella;
};

TEST_F(PassiEvasioneE2E, LaRigaDelDdtRecuperaTuttaLEvasione)
{
    ASSERT_NO_FATAL_FAILURE(Evasione());
    const EsitoProgramma e = Lancia(QStringLiteral("frmUnLockFat"), QStringLiteral("5"));
    EXPECT_EQ(e.codice, 0) << e.uscita.toStdString();
    EXPECT_CONTAINS(e.uscita, "programma K1 terminato (codice 0)");
    EXPECT_EQ(Conta("SELECT COUNT(*) AS n FROM LockGest"), 0);
    // This count and the next belong together: one invoice is left, and it is number 1 with its
    // total of 58, so invoice 2 is the one that went.
    EXPECT_EQ(Conta("SELECT COUNT(*) AS n FROM FatTest WHERE NumRif = 1 AND TotMerce = 58"), 1);
    EXPECT_EQ(Conta("SELECT COUNT(*) AS n FROM FatTest"), 1);
    EXPECT_EQ(Conta("SELECT COUNT(*) AS n FROM MovMagDett WHERE NumReg = 1"), 0);
    EXPECT_EQ(Conta("SELECT COUNT(*) AS n FROM DocDaElab"), 0);
}

TEST_F(PassiEvasioneE2E, LaRigaDellaFatturaLasciaIlDdtCheUnaSecondaCorsaFinisce)
{
    ASSERT_NO_FATAL_FAILURE(Evasione());
    // Two phases in one launch, "0" before "5"; the end state must again have no locks, one
    // invoice and no header of movement 1.
    const EsitoProgramma e = Lancia(QStringLiteral("frmUnLockFat"), QStringLiteral("0,5"));
    EXPECT_EQ(e.codice, 0) << e.uscita.toStdString();
    EXPECT_EQ(Conta("SELECT COUNT(*) AS n FROM LockGest"), 0);
    EXPECT_EQ(Conta("SELECT COUNT(*) AS n FROM FatTest"), 1);
    EXPECT_EQ(Conta("SELECT COUNT(*) AS n FROM MovMagTes WHERE NumReg = 1"), 0);
}

TEST_F(PassiEvasioneE2E, IlDdtInCancellazioneSiCompleta)
{
    // DDT 7 has a header, one row and a lock in phase "6" with Gestione "D"; the lock names no
    // parent and no movement is set up.
    ASSERT_NO_FATAL_FAILURE(Azienda([](DbAzienda& db, const QString& conn) {
        db.Execute(conn, "INSERT INTO DdtTest (Anno, NumRif, NumDoc) VALUES (2024, 7, 7)");
        db.Execute(conn,
                   "INSERT INTO DdtDett (Anno, NumRif, RigDet, RigLiv, Descrizione) VALUES (2024, 7, 1, 1, "
                   "'Olio d''oliva')");
        db.Execute(conn,
                   "INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione) VALUES ('D', 2024, 7, "
                   "'DEMO', '6', 'D')");
    }));
    const EsitoProgramma e = Lancia(QStringLiteral("frmUnLockDdt"), QString());
    EXPECT_EQ(e.codice, 0) << e.uscita.toStdString();
    // The log shows the question's line breaks as " | " and the chosen button after "->", with the
    // "&" of its shortcut key.
    EXPECT_CONTAINS(e.uscita, "Ddt in Cancellazione | Completare la cancellazione | o Riabilitare il Ddt -> &Completa");
    // Header, rows and lock must all be gone: an empty LockGest alone would not show that the
    // deletion was completed.
    EXPECT_EQ(Conta("SELECT COUNT(*) AS n FROM DdtTest"), 0);
    EXPECT_EQ(Conta("SELECT COUNT(*) AS n FROM DdtDett"), 0);
    EXPECT_EQ(Conta("SELECT COUNT(*) AS n FROM LockGest"), 0);
}

}  // namespace
