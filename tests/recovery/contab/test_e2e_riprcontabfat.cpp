// The ledger recovery launched from the stand-in menu on a demo company: a
// posting (mode "D") killed after its transit entry is finished by
// "&Esegui", and the invoice is in the ledger exactly once.

#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "tests/support/interruzione.h"
#include "tests/support/processoprova.h"
#include "tests/support/righedb.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

// Milliseconds, so two minutes; it bounds both the wait for the pause and the whole menu run.
constexpr int kAttesa = 120000;

// Each read opens and closes its own connection, because other processes write the same file
// between one read and the next and must not find it held by the test.
class RiprContabFatE2E : public ::testing::Test {
protected:
    QString File(const QString& nome) const { return cartella.filePath(nome); }
    // The query must name its result v, the column read here.
    QString Valore(const QString& sql)
    {
        DbAzienda db;
        const QString conn = db.ApriConnessione(File("azienda.db"));
        RecDat rs;
        const QString nome = rs.Open(db, conn, QString(), sql, false, RsSolaLettura);
        const QString v = rs.Value(nome, QStringLiteral("v")).toString();
        rs.Close(nome);
        db.ChiudiConnessione(conn);
        return v;
    }

    // Deleted with its files when the fixture goes, so the processes using them must have ended by
    // then.
    QTemporaryDir cartella;
};

TEST_F(RiprContabFatE2E, UnaContabilizzazioneInterrottaAlTransitoFiniscePerUnaVoltaSola)
{
    const EsitoProgramma demo = CreaAziendaDemo(QStringLiteral(CARDELLO_DEMOGEN), cartella.path(),
                                                {"--documenti", "40", "--anno", "2025", "--anni", "1"});
    ASSERT_EQ(demo.codice, 0) << demo.uscita.toStdString();
    // Done before the table is copied into the company, so the posting and the menu's recovery
    // work with the same mode.
    EseguiNelDatabase(File("menu.db"), {"UPDATE ParametriMenu SET Valore = 'D' WHERE Chiave = 'Fat.ContFatt'"});
    // The posting run, with the menu's parameters, killed once the first
    // invoice's transit entry is written.
    EseguiNelDatabase(File("azienda.db"),
                      {"DELETE FROM LockGest", QStringLiteral("ATTACH DATABASE '%1' AS menu").arg(File("menu.db")),
                       "CREATE TABLE ParametriMenu AS SELECT * FROM menu.ParametriMenu", "DETACH DATABASE menu"});
    {
        QProcess run;
        // The pause makes the kill repeatable: the child reports that phase 2 is committed and
        // then blocks on its input, so it cannot run ahead before the kill.
        AvviaRun(run, QStringLiteral(CARDELLO_RIPRESACONTAB_PROCESSO),
                 {File("azienda.db"), "D", "N", "contabilizza", "--pausa=2"});
        QDeadlineTimer limite(kAttesa);
        bool inPausa = false;
        // Lines already received are consumed first, so "avvio" is skipped without waiting. The
        // loop also ends if the child exits early, which leaves inPausa false.
        while (!inPausa && !limite.hasExpired() && run.state() == QProcess::Running)
            if (run.canReadLine())
                inPausa = run.readLine().startsWith("pausa");
            else
                run.waitForReadyRead(1000);
        // The kill comes before the assertion, so a failed wait does not leave a child behind, and
        // waiting for its end lets the database file go before it is changed below.
        run.kill();
        run.waitForFinished(30000);
        ASSERT_TRUE(inPausa);
    }
    // The copy served the posting program only; the recovery is launched with menu.db and takes
    // its parameters there.
    EseguiNelDatabase(File("azienda.db"), {"DROP TABLE ParametriMenu"});
    const QString numero = Valore("SELECT NumReg AS v FROM LockGest WHERE Gestione = '4' AND Stato = '2'");
    // An empty number would leave the conditions below ending in "= ", which is not valid SQL.
    ASSERT_FALSE(numero.isEmpty());
    const QString fattura = QStringLiteral(" WHERE AnnoFat = 2025 AND NumRifFat = ") + numero;

    // The answer is listed before the press of comOk, since the question appears while that press
    // is being handled.
    const EsitoProgramma e = EseguiProgramma(QStringLiteral(CARDELLO_MENU),
                                             {"--senza-finestra",
                                              "--db",
                                              File("menu.db"),
                                              "--ini",
                                              File("velmar.ini"),
                                              "--id",
                                              QUuid::createUuid().toString(QUuid::WithoutBraces),
                                              "--data-lavoro",
                                              "15/03/2026",
                                              "--programma",
                                              QStringLiteral(CARDELLO_PROGRAMMA),
                                              "--lancia",
                                              "frmUnLockTra",
                                              "--attendi-form",
                                              "frmUnLockTra",
                                              "--comando",
                                              "rispondi=[&Esegui]",
                                              "--comando",
                                              "premi=comOk",
                                              "--comando",
                                              "fine",
                                              "--attendi-fine"},
                                             cartella.path(), kAttesa);
    EXPECT_CONTAINS(e.uscita, "Continuo con la contabilizzazione della fattura? -> &Esegui");
    EXPECT_CONTAINS(e.uscita, "Controllare lo stato di evasione della fattura riferimento n°" + numero + " 2025");
    // Only main registrations are counted, those with IvaPerCassa set. A result of 2 would mean
    // that the recovery posted again what the killed run had already done, 0 that it never reached
    // the ledger.
    EXPECT_EQ(Valore("SELECT COUNT(*) AS v FROM MovPnTes" + fattura + " AND IvaPerCassa IS NOT NULL"), "1");
    // The transit entry written before the kill must be gone, or the invoice would stand in both
    // places.
    EXPECT_EQ(Valore("SELECT COUNT(*) AS v FROM MovPnTesFatt" + fattura), "0");
    EXPECT_EQ(Valore("SELECT Stato AS v FROM FatTest WHERE Anno = 2025 AND NumRif = " + numero), "C");
    // The journal was emptied before the posting, so no row at all means that the interrupted job
    // was closed and the recovery left none of its own.
    EXPECT_EQ(Valore("SELECT COUNT(*) AS v FROM LockGest"), "0");
}

}  // namespace
