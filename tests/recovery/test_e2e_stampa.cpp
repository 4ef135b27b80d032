/*
 * Checks that a print or a restore killed partway can be completed from the menu. A separate
 * process runs the job on stampa.db up to a chosen phase write, the test confirms the state left
 * in the lock journal, then the menu launches the real program and the tables are read again. The
 * invoice and DDT cases share one database and run in sequence, so the first must leave the
 * journal empty for the second.
 */
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/data/sqldialetto.h"
#include "schema/schema.h"
#include "tests/recovery/aziendastampa.h"
#include "tests/support/processoprova.h"
#include "tests/support/righedb.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

constexpr int kAttesaStampa = 120000;

// The stand-in menu's databases from the demo generator, and the company of
// aziendastampa.h in stampa.db, which the menu names as the company.
class StampaE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        const EsitoProgramma demo = CreaAziendaDemo(QStringLiteral(CARDELLO_DEMOGEN), cartella.path(),
                                                    {"--documenti", "10", "--anno", "2024", "--anni", "1"});
        // A fatal failure in SetUp keeps the test body from running on a half-built company.
        ASSERT_EQ(demo.codice, 0) << demo.uscita.toStdString();
        // Creates an empty file, which SQLite accepts as an empty database. The temporary QFile
        // closes at the end of the statement, before the connection opens.
        QFile(File("stampa.db")).open(QIODevice::WriteOnly);
        DbAzienda db;
        const QString conn = db.ApriConnessione(File("stampa.db"));
        QSqlDatabase sql = db.Database(conn);
        // The tables must exist before the company rows are generated into them.
        ApplicaSchemaAzienda(sql, Dialetto::Sqlite);
        GeneraAziendaStampa(sql, Dialetto::Sqlite, {});
        db.ChiudiConnessione(conn);
    }

    QString File(const QString& nome) const { return cartella.filePath(nome); }
    // Returns the fields of one record joined by "|", or an empty string when there is no record.
    // A single empty field gives the same result, so callers compare with a definite value. Each
    // call opens its own connection, after the processes under test have ended.
    QString Valore(const QString& sql)
    {
        DbAzienda db;
        const QString conn = db.ApriConnessione(File("stampa.db"));
        RecDat rs;
        const QString nome = rs.Open(db, conn, QString(), sql, false, RsSolaLettura);
        QStringList valori;
        if (!rs.NoRecords(nome))
            for (const CampoTabella& campo : rs.Fields(nome)) valori << rs.Value(nome, campo.nome).toString();
        // The recordset is closed before the connection it reads from.
        rs.Close(nome);
        db.ChiudiConnessione(conn);
        return valori.join(u'|');
    }
    void Esegui(const QString& sql) { EseguiNelDatabase(File("stampa.db"), {sql}); }
    // A print or restore program of the suite on stampa.db, killed after `fasi` phase writes (0: to its end).
    void Programma(const QString& lavoro, int numero, int fasi)
    {
        const EsitoProgramma e =
            EseguiProgramma(QStringLiteral(CARDELLO_STAMPA_PROCESSO),
                            {File("stampa.db"), lavoro, "2024", QString::number(numero), QString::number(fasi)},
                            cartella.path(), kAttesaStampa);
        // A cut run must exit with a nonzero code: a zero would mean the job reached its end
        // before the requested phase write. The assertion returns from this helper only, so the
        // test checks the journal state itself afterwards.
        ASSERT_TRUE(fasi == 0 ? e.codice == 0 : e.codice != 0) << e.uscita.toStdString();
    }
    // The stand-in menu launches the real program on the job with stampa.db as the company; the user confirms
    // the step on the first row.
    EsitoProgramma Lancia(const QString& lavoro, const QStringList& prima, const QStringList& dopo)
    {
        // `prima` precedes --lancia so that its settings are in place when the job starts, while
        // `dopo` follows the confirmation.
        return EseguiProgramma(QStringLiteral(CARDELLO_MENU),
                               QStringList{"--senza-finestra", "--db", File("menu.db"), "--ini", File("velmar.ini"),
                                           "--id", QUuid::createUuid().toString(QUuid::WithoutBraces), "--data-lavoro",
                                           "15/03/2024", "--programma", QStringLiteral(CARDELLO_PROGRAMMA), "--imposta",
                                           "NomeDBAzie=" + File("stampa.db")}
                                   + prima
                                   + QStringList{"--lancia", lavoro, "--attendi-form", lavoro, "--comando",
                                                 "rispondi=[&Esegui]", "--comando", "premi=comOk"}
                                   + dopo + QStringList{"--attendi-fine"},
                               cartella.path(), kAttesaStampa);
    }

    QTemporaryDir cartella;
};

TEST_F(StampaE2E, AggiornamentoFatturaFermoAl3EUnRipristinoDdtFermoAll1SiCompletanoDalMenu)
{
    // The print of invoice 1 stopped right after its phase "3": its movement rows staged, not posted.
    Programma("stampafattura", 1, 5);
    // The argument 5 counts phase writes and is not the phase code: five writes leave state "3"
    // here, and three writes leave "1" in the DDT restore below.
    ASSERT_EQ(Valore("SELECT Stato FROM LockGest WHERE Tipo = 'F'"), "3");
    ASSERT_NE(Valore("SELECT COUNT(*) FROM MovMagDettApp"), "0");
    EsitoProgramma e = Lancia("frmUnLockFat", {}, {"--comando", "fine"});
    EXPECT_CONTAINS(e.uscita, "Completo l'aggiornamento dei dettagli della Fattura?  -> &Esegui");
    EXPECT_EQ(Valore("SELECT Stato FROM FatTest WHERE NumRif = 1"), "S");
    // The join goes through the invoice's NumMovim, so the three rows count only if the header
    // also points to the posted movement.
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM MovMagDett m JOIN FatTest f ON f.NumMovim = m.NumReg WHERE f.NumRif = 1"),
              "3");
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM MovMagDettApp"), "0");
    // Exactly one row shows that the completion neither skipped this step nor repeated it.
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM FattProvTes WHERE NumDoc = 1"), "1");
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM LockGest"), "0");

    // DDT 3 printed with its lots exported, then its restore stopped after phase "1".
    Programma("stampaddt", 3, 0);
    // The table name starts with a digit, which plain SQL does not accept as a bare identifier, so
    // it passes through NomeSql before being concatenated.
    const QString tabella = SqlDialetto::NomeSql(Dialetto::Sqlite, "0_RigheDdt");
    Esegui("INSERT INTO " + tabella + " (NUM_DDT, DATA, Partita, Lotto, Annullato) VALUES ('B3', '2024-03-10', 'P1', "
                                      "'L1', FALSE)");
    // Read before the restore, which resets NumMovim to 0; afterwards the movement could no longer
    // be found from the DDT.
    const QString movimento = Valore("SELECT NumMovim FROM DdtTest WHERE NumRif = 3");
    Programma("ripristinoddt", 3, 3);
    ASSERT_EQ(Valore("SELECT Stato FROM LockGest WHERE Tipo = 'D'"), "1");
    e = Lancia("frmUnLockDdt", {"--imposta", QStringLiteral("Personal.DDT.§RicPartLotti=S")}, {});
    EXPECT_CONTAINS(e.uscita, "Completo il ripristino dalla stampa del Ddt -> &Esegui");
    EXPECT_CONTAINS(e.uscita, "programma K1 terminato (codice 0)");
    // The expected "|0" is two fields: an empty Stato and a NumMovim of 0.
    EXPECT_EQ(Valore("SELECT Stato, NumMovim FROM DdtTest WHERE NumRif = 3"), "|0");
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM MovMagTes WHERE NumReg = " + movimento), "0");
    // The exported lot row inserted above must be gone too; this launch sets the RicPartLotti
    // option to S.
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM " + tabella), "0");
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM LockGest"), "0");
}

}  // namespace
