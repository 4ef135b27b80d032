// A program stopped on a way to the company file that does not carry SQLite's
// locks to the other ways (a share without them, simulated), as a program of
// that same way, which shares its locks, sees it: a take-over ends its
// session, so that once resumed it writes nothing more, and a read waiting
// for the file it holds stops waiting once its entry is stale; its entry
// stays all the same, so that the programs of the other ways still find it.
#include "platform/data/attesaoccupato.h"
#include "platform/data/dbazienda.h"
#include "platform/data/erroridb.h"
#include "platform/data/filesystemdirete.h"
#include "platform/data/presenzapropria.h"
#include "tests/data/filemovimenti.h"
#include "tests/support/erroredi.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

class SessioniSenzaBlocchi : public FileMovimenti {
protected:
    // The entries of the sessions the company records as ended.
    QStringList VociTerminate() const
    {
        QStringList voci;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("terminate"));
            db.setDatabaseName(File());
            if (db.open()) {
                QSqlQuery q(db);
                q.exec(QStringLiteral("SELECT Voce FROM SessioniAzienda WHERE Terminata = 'S'"));
                while (q.next()) voci << q.value(0).toString();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("terminate"));
        return voci;
    }

    QStringList Voci() const { return QDir(PresenzaPropria::Cartella(File())).entryList(QDir::Files); }
};

TEST_F(SessioniSenzaBlocchi, LaPresaDellaStessaViaTerminaLaSessioneETieneLaVoce)
{
    // On the rollback journal, the one programs share through a network folder.
    {
        DbAzienda db;
        db.ImpostaProprieta(QStringLiteral("GiornaleSqlite"), 12, QStringLiteral("Rollback"));
        db.ChiudiConnessione(db.ApriConnessione(File()));
    }
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CARDELLO_RETE_SIMULATA"), QStringLiteral("2"));
    ambiente.insert(QStringLiteral("CARDELLO_PERIODO_PRESENZA"), QStringLiteral("100"));
    ambiente.insert(QStringLiteral("CARDELLO_FERMA_DOPO_CONFERMA"), QStringLiteral("5"));
    QProcess fermo;
    fermo.setProcessEnvironment(ambiente);
    fermo.setProcessChannelMode(QProcess::MergedChannels);
    fermo.start(QStringLiteral(CARDELLO_GIORNALE_PROCESSO), {File(), QStringLiteral("1"), QStringLiteral("50")});
    QByteArray uscita;
    QDeadlineTimer limite(30000);
    while (!uscita.contains("fermo") && fermo.waitForReadyRead(int(limite.remainingTime()))) uscita += fermo.readAll();
    ASSERT_TRUE(uscita.contains("fermo")) << uscita.toStdString();
    const QStringList vociFermo = Voci();
    ASSERT_EQ(vociFermo.size(), 1);
    {
        const FileSystemDiReteSimulato senzaBlocchi(true, false);
        DbAzienda altro;
        altro.ImpostaProprieta(QStringLiteral("GiornaleSqlite"), 12, QStringLiteral("Rollback"));
        const QString conn = altro.ApriConnessione(File());
        // Its entry, declared with a period of 100 ms, is stale after half a second of watching.
        QThread::msleep(700);
        altro.TerminaSessioniAbbandonate(conn);
        Scrivi(altro, conn, 1000, 1, 1);
        EXPECT_TRUE(Voci().contains(vociFermo.first()));
        altro.ChiudiConnessione(conn);
    }
    EXPECT_EQ(VociTerminate(), vociFermo);
    EXPECT_EQ(Voci(), vociFermo) << "la presenza del programma fermo deve restare per le altre vie";
    ::kill(static_cast<pid_t>(fermo.processId()), SIGCONT);
    ASSERT_TRUE(fermo.waitForFinished(30000));
    uscita += fermo.readAll();
    EXPECT_EQ(fermo.exitCode(), 1) << uscita.toStdString();
    EXPECT_TRUE(uscita.contains("errore 3295 ")) << uscita.toStdString();
    EXPECT_EQ(Righe(File()), 6);
}

// A writer of that way stopped while it holds the file for itself (its
// pages spilled before the commit): a read of the same way waits for it past
// the busy timeout only while its entry is not yet stale, then fails with the
// busy error, instead of waiting for ever; the entry stays.
TEST_F(SessioniSenzaBlocchi, UnaLetturaNonAttendePerSempreUnoScrittoreFermo)
{
    {
        DbAzienda db;
        db.ImpostaProprieta(QStringLiteral("GiornaleSqlite"), 12, QStringLiteral("Rollback"));
        const QString conn = db.ApriConnessione(File());
        Scrivi(db, conn, 1, 1, 3000);
        db.ChiudiConnessione(conn);
    }
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CARDELLO_RETE_SIMULATA"), QStringLiteral("2"));
    ambiente.insert(QStringLiteral("CARDELLO_PERIODO_PRESENZA"), QStringLiteral("100"));
    ambiente.insert(QStringLiteral("CARDELLO_GIORNALE_PROVA"), QStringLiteral("Rollback"));
    QProcess scrittore;
    scrittore.setProcessEnvironment(ambiente);
    scrittore.start(QStringLiteral(CARDELLO_SCRITTURALUNGA_PROCESSO), {File(), QStringLiteral("600000")});
    ASSERT_TRUE(scrittore.waitForReadyRead(60000));
    ASSERT_TRUE(scrittore.readLine().startsWith("scrive"));
    const auto fine = qScopeGuard([&scrittore] {
        ::kill(static_cast<pid_t>(scrittore.processId()), SIGKILL);
        scrittore.waitForFinished(30000);
    });
    ::kill(static_cast<pid_t>(scrittore.processId()), SIGSTOP);
    const QStringList vociFermo = Voci();
    ASSERT_EQ(vociFermo.size(), 1);
    // Given up by the user after a minute at the latest: a wait that never ends fails here.
    QElapsedTimer tempo;
    tempo.start();
    ImpostaRinunciaAttesaScrittura([&tempo] { return tempo.elapsed() > 60000; });
    const auto senzaRinuncia = qScopeGuard([] { ImpostaRinunciaAttesaScrittura({}); });
    const FileSystemDiReteSimulato senzaBlocchi(true, false);
    DbAzienda db;
    db.ImpostaProprieta(QStringLiteral("GiornaleSqlite"), 12, QStringLiteral("Rollback"));
    EXPECT_EQ(ErroreDi([&] { db.ChiudiConnessione(db.ApriConnessione(File())); }), ErroriDb::DatiBloccati);
    EXPECT_LT(tempo.elapsed(), 30000);
    EXPECT_EQ(Voci(), vociFermo);
}

}  // namespace
