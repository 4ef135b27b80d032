// Openings of a company file beside other programs: an opening is never
// refused because another program writes (a job that only reads opens at
// once, a job that writes waits for the writer and goes on), and programs
// that open the file at the same moment all open, each with its session in
// the company, naming its user and workstation.
#include "platform/data/dbazienda.h"
#include "platform/data/giornalesqlite.h"
#include "tests/data/filemovimenti.h"
#include "tests/support/macchinacarica.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

struct Modo {
    GiornaleSqlite giornale;
    bool rete;  // the programs see the file on a network file system
};

std::string NomeModo(const ::testing::TestParamInfo<Modo>& info)
{
    return std::string(info.param.giornale == GiornaleSqlite::Wal ? "Wal" : "Rollback")
           + (info.param.rete ? "InRete" : "Locale");
}

class Aperture : public FileMovimenti, public ::testing::WithParamInterface<Modo> {
protected:
    void SetUp() override
    {
        FileMovimenti::SetUp();
        DbAzienda db;
        db.ImpostaProprieta(
            QStringLiteral("GiornaleSqlite"), 12,
            GetParam().giornale == GiornaleSqlite::Wal ? QStringLiteral("WAL") : QStringLiteral("Rollback"));
        db.ChiudiConnessione(db.ApriConnessione(File()));
    }

    // A program opening the file, numbered `numero`.
    std::unique_ptr<QProcess> Avvia(int numero) const
    {
        auto processo = std::make_unique<QProcess>();
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("CARDELLO_GIORNALE_PROVA"), GetParam().giornale == GiornaleSqlite::Wal
                                                                       ? QStringLiteral("WAL")
                                                                       : QStringLiteral("Rollback"));
        ambiente.insert(QStringLiteral("CARDELLO_RETE_SIMULATA"),
                        GetParam().rete ? QStringLiteral("1") : QStringLiteral("0"));
        processo->setProcessEnvironment(ambiente);
        processo->start(QStringLiteral(CARDELLO_APERTURA_PROCESSO), {File(), QString::number(numero)});
        return processo;
    }

    // The next line the program writes, within `ms`; empty when none came.
    static QString Riga(QProcess& processo, int ms = 60000)
    {
        QDeadlineTimer limite(ms);
        while (!processo.canReadLine() && !limite.hasExpired()) {
            if (!processo.waitForReadyRead(int(std::max<qint64>(1, limite.remainingTime())))
                && processo.state() == QProcess::NotRunning)
                break;
        }
        return processo.canReadLine() ? QString::fromUtf8(processo.readLine()).trimmed() : QString();
    }

    // The live session rows, "<Utente>|<Postazione>", sorted.
    QStringList Sessioni() const
    {
        QStringList righe;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sessioni"));
            db.setDatabaseName(File());
            if (db.open()) {
                QSqlQuery q(db);
                q.exec(
                    QStringLiteral("SELECT Utente, Postazione FROM SessioniAzienda WHERE Terminata IS NULL "
                                   "ORDER BY 1"));
                while (q.next()) righe << q.value(0).toString() + u'|' + q.value(1).toString();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("sessioni"));
        return righe;
    }
};

// Twelve programs open the file at the same moment on a busy machine, alone
// and while another program holds a write until they have all opened: every
// one opens, none reports an error, and once each has written its row (all
// at once, after the other's write in the second case) each has its
// session, naming its user and workstation.
TEST_P(Aperture, DodiciInsiemeAprono)
{
    constexpr int kProgrammi = 12;
    for (const bool conScrittura : {false, true}) {
        SCOPED_TRACE(conScrittura ? "accanto a una scrittura" : "da soli");
        DbAzienda altro;
        QString conn;
        if (conScrittura) {
            conn = altro.ApriConnessione(File());
            altro.BeginTrans(conn);
            altro.EseguiConValori(conn, QStringLiteral("DELETE FROM Movimenti"), {});
        }
        std::vector<std::unique_ptr<QProcess>> programmi;
        QStringList aperte;
        {
            const MacchinaCarica carico;
            for (int i = 1; i <= kProgrammi; ++i) programmi.push_back(Avvia(i));
            for (auto& p : programmi) {
                // An opening that waited for another's commit says so first.
                QString aperta = Riga(*p);
                while (aperta.startsWith(QStringLiteral("attesa"))) aperta = Riga(*p);
                aperte << aperta;
            }
        }
        QStringList attese;
        for (int i = 1; i <= kProgrammi; ++i) attese << QStringLiteral("UTENTE %1|POSTAZIONE-%1").arg(i);
        for (int i = 0; i < kProgrammi; ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_TRUE(aperte[i].startsWith(QStringLiteral("aperta")))
                << aperte[i].toStdString() << programmi[i]->readAllStandardError().toStdString();
            programmi[i]->write("scrivi\n");
        }
        if (conScrittura) {
            QThread::msleep(1500);
            altro.CommitTrans(conn);
        }
        for (int i = 0; i < kProgrammi; ++i) {
            SCOPED_TRACE(i + 1);
            QString scritto = Riga(*programmi[i]);
            while (scritto.startsWith(QStringLiteral("attesa"))) scritto = Riga(*programmi[i]);
            EXPECT_EQ(scritto.toStdString(), (QStringLiteral("scritto ") + attese[i]).toStdString())
                << programmi[i]->readAllStandardError().toStdString();
        }
        QStringList sessioni = Sessioni();
        if (conScrittura) sessioni.removeOne(QStringLiteral("|"));
        sessioni.sort();
        attese.sort();
        EXPECT_EQ(sessioni.join(u',').toStdString(), attese.join(u',').toStdString());
        for (auto& p : programmi) p->write("\n");
        for (auto& p : programmi) {
            EXPECT_TRUE(p->waitForFinished(60000));
            EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        }
        if (conScrittura) altro.ChiudiConnessione(conn);
        EXPECT_TRUE(Sessioni().isEmpty()) << Sessioni().join(u',').toStdString();
    }
}

// Another program holds a write for ten seconds. A program that opens the
// file meanwhile and only reads opens at once and closes; one that opens and
// then writes opens at once too, waits for the other's write saying so, and
// goes on once it is committed, with its session recorded.
TEST_P(Aperture, UnaLungaScritturaNonFermaLApertura)
{
    DbAzienda altro;
    const QString conn = altro.ApriConnessione(File());
    altro.BeginTrans(conn);
    altro.EseguiConValori(conn, QStringLiteral("INSERT INTO Movimenti (Numero, Testo) VALUES (?, ?)"),
                          {500, QStringLiteral("scrittura lunga")});
    QElapsedTimer tempo;
    tempo.start();
    const std::unique_ptr<QProcess> legge = Avvia(1);
    const std::unique_ptr<QProcess> scrive = Avvia(2);
    EXPECT_EQ(Riga(*legge).toStdString(), "aperta") << legge->readAllStandardError().toStdString();
    EXPECT_EQ(Riga(*scrive).toStdString(), "aperta") << scrive->readAllStandardError().toStdString();
    EXPECT_LT(tempo.elapsed(), 8000);
    legge->write("\n");
    EXPECT_EQ(Riga(*legge).toStdString(), "fine") << legge->readAllStandardError().toStdString();
    EXPECT_LT(tempo.elapsed(), 8000);
    scrive->write("scrivi\n");
    EXPECT_EQ(Riga(*scrive, 9000).toStdString(), "attesa") << scrive->readAllStandardError().toStdString();
    QThread::msleep(static_cast<unsigned long>(std::max<qint64>(0, 10000 - tempo.elapsed())));
    ASSERT_TRUE(scrive->state() == QProcess::Running) << scrive->readAllStandardError().toStdString();
    altro.CommitTrans(conn);
    EXPECT_EQ(Riga(*scrive).toStdString(), "attesa finita");
    EXPECT_EQ(Riga(*scrive).toStdString(), "scritto UTENTE 2|POSTAZIONE-2")
        << scrive->readAllStandardError().toStdString();
    scrive->write("\n");
    EXPECT_EQ(Riga(*scrive).toStdString(), "fine") << scrive->readAllStandardError().toStdString();
    EXPECT_TRUE(legge->waitForFinished(30000));
    EXPECT_TRUE(scrive->waitForFinished(30000));
    EXPECT_EQ(legge->exitCode(), 0);
    EXPECT_EQ(scrive->exitCode(), 0);
    EXPECT_EQ(altro.LeggiRigaConValori(conn, QStringLiteral("SELECT COUNT(*) FROM Movimenti"), {}).value(0).toInt(), 2);
    altro.ChiudiConnessione(conn);
    EXPECT_TRUE(Sessioni().isEmpty()) << Sessioni().join(u',').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Modi, Aperture,
                         ::testing::Values(Modo{GiornaleSqlite::Wal, false}, Modo{GiornaleSqlite::Rollback, false},
                                           Modo{GiornaleSqlite::Rollback, true}),
                         NomeModo);

}  // namespace
