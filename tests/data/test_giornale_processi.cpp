#include "frame/upgrade/aggiornaazienda.h"
#include "platform/data/aperturadb.h"
#include "platform/data/dbazienda.h"
#include "platform/data/erroridb.h"
#include "platform/data/filesystemdirete.h"
#include "platform/data/giornalesqlite.h"
#include "platform/util/errore.h"
#include "tests/data/filemovimenti.h"
#include "tests/data/tabelleprova.h"
#include "tests/support/comealtroutente.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

// One company file, two programs: the journal the file has is the one both
// use, whichever sees the file on a network file system, and no program
// switches it under the other. A file that cannot be written is read with
// nothing created beside it, and the last program to close a file removes the
// log's companions.

namespace {

class GiornaleTraProgrammi : public FileMovimenti {
protected:
    // The file on the rollback journal, as a company the setting put there.
    void InRollback()
    {
        DbAzienda db;
        db.ImpostaProprieta(QStringLiteral("GiornaleSqlite"), 12, QStringLiteral("Rollback"));
        db.ChiudiConnessione(db.ApriConnessione(File()));
    }

    // The journal written in the file's header: "wal" or "rollback".
    static QString GiornaleDelFile(const QString& file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<illeggibile>");
        const QByteArray testata = f.read(20);
        return testata.size() == 20 && testata.at(18) == 2 ? QStringLiteral("wal") : QStringLiteral("rollback");
    }

    // Adds `righe` rows, one transaction each, numbered on from `primo`, as a job does, leaving the other programs
    // time.
    static void ScriviAdagio(DbAzienda& db, const QString& conn, int primo, int righe)
    {
        for (int r = 0; r < righe; ++r) {
            FileMovimenti::Scrivi(db, conn, primo + r, 1, 1);
            QThread::msleep(1);
        }
    }

    // The second program, started on the file with the setting and the view of the file given.
    void Avvia(QProcess& processo, const QString& impostazione, bool rete, int primo, int righe) const
    {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("CARDELLO_GIORNALE_PROVA"), impostazione);
        ambiente.insert(QStringLiteral("CARDELLO_RETE_SIMULATA"), rete ? QStringLiteral("1") : QStringLiteral("0"));
        processo.setProcessEnvironment(ambiente);
        processo.start(QStringLiteral(CARDELLO_GIORNALE_PROCESSO),
                       {File(), QString::number(primo), QString::number(righe)});
        ASSERT_TRUE(processo.waitForStarted());
    }

    static QString Uscita(QProcess& processo)
    {
        EXPECT_TRUE(processo.waitForFinished(60000));
        return QString::fromUtf8(processo.readAllStandardOutput()).trimmed();
    }

    bool Compagni() const
    {
        return QFileInfo::exists(File() + QStringLiteral("-wal")) || QFileInfo::exists(File() + QStringLiteral("-shm"));
    }
};

// A program on a network folder stopped (a laptop whose lid closed) for
// longer than the others wait: the others take it for ended, yet the file
// stays on the rollback journal it uses, under the setting that asks for the
// log, and the upgrade refuses while its entry is there; woken, the program
// writes nothing more and the file is whole.
TEST_F(GiornaleTraProgrammi, UnProgrammaDiReteFermoTieneIlSuoGiornale)
{
    InRollback();
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CARDELLO_RETE_SIMULATA"), QStringLiteral("1"));
    ambiente.insert(QStringLiteral("CARDELLO_MACCHINA_SIMULATA"), QStringLiteral("portatile-7"));
    ambiente.insert(QStringLiteral("CARDELLO_PERIODO_PRESENZA"), QStringLiteral("100"));
    ambiente.insert(QStringLiteral("CARDELLO_FERMA_DOPO_CONFERMA"), QStringLiteral("3"));
    QProcess fermo;
    fermo.setProcessEnvironment(ambiente);
    fermo.start(QStringLiteral(CARDELLO_GIORNALE_PROCESSO), {File(), QStringLiteral("1"), QStringLiteral("20")});
    QByteArray uscita;
    while (!uscita.contains("fermo") && fermo.waitForReadyRead(30000)) uscita += fermo.readAllStandardOutput();
    ASSERT_TRUE(uscita.contains("fermo")) << uscita.toStdString();
    // Watched by this program for longer than its entry allows: stale, taken
    // for ended, its entry kept.
    {
        DbAzienda db;
        db.ImpostaProprieta(QStringLiteral("GiornaleSqlite"), 12, QStringLiteral("WAL"));
        const QString conn = db.ApriConnessione(File());
        QThread::msleep(1200);
        db.TerminaSessioniAbbandonate(conn);
        db.ChiudiConnessione(conn);
    }
    EXPECT_EQ(GiornaleDelFile(File()), QStringLiteral("rollback"));
    {
        DbAzienda db;
        db.ImpostaProprieta(QStringLiteral("GiornaleSqlite"), 12, QStringLiteral("WAL"));
        db.ChiudiConnessione(db.ApriConnessione(File()));
    }
    EXPECT_EQ(GiornaleDelFile(File()), QStringLiteral("rollback"));
    // The upgrade, which takes the file for itself, still finds its entry:
    // refused, naming how the administrator removes it once the program is closed.
    try {
        AggiornaAzienda(File());
        ADD_FAILURE() << "aggiornamento accanto al programma fermo";
    } catch (const ErroreRuntime& e) {
        EXPECT_EQ(e.numero(), ErroriDb::DatiBloccati);
        EXPECT_TRUE(e.descrizione().contains(QStringLiteral("con: cardello --togli-presenze")))
            << e.descrizione().toStdString();
    }
    EXPECT_EQ(GiornaleDelFile(File()), QStringLiteral("rollback"));
    ::kill(static_cast<pid_t>(fermo.processId()), SIGCONT);
    const QString fine = QString::fromUtf8(uscita) + Uscita(fermo);
    EXPECT_EQ(fermo.exitCode(), 1) << fine.toStdString();
    EXPECT_TRUE(fine.contains(QStringLiteral("errore 3295 "))) << fine.toStdString();
    EXPECT_EQ(Righe(File()), 3);
    EXPECT_EQ(GiornaleDelFile(File()), QStringLiteral("rollback"));
}

// A program sees the file on a network share (rollback journal) and works on
// it; a second one sees the same file as local. Neither without a setting nor
// with "WAL" does the second switch the file to the log under the first: both
// write, the file stays whole on the rollback journal.
TEST_F(GiornaleTraProgrammi, UnFileInRollbackNonPassaAlRegistroSottoUnProgrammaDiRete)
{
    InRollback();
    DbAzienda suRete;
    QString conn;
    {
        const FileSystemDiReteSimulato rete(true);
        conn = suRete.ApriConnessione(File());
    }
    int righe = 0;
    for (const char* impostazione : {"", "WAL"}) {
        SCOPED_TRACE(impostazione);
        QProcess locale;
        Avvia(locale, QString::fromLatin1(impostazione), false, 100000 + righe, 150);
        ScriviAdagio(suRete, conn, righe, 100);
        const QString uscita = Uscita(locale);
        EXPECT_EQ(locale.exitCode(), 0) << uscita.toStdString();
        EXPECT_TRUE(uscita.startsWith(QStringLiteral("giornale delete"))) << uscita.toStdString();
        EXPECT_TRUE(uscita.endsWith(QStringLiteral("fine"))) << uscita.toStdString();
        EXPECT_EQ(GiornaleDelFile(File()), QStringLiteral("rollback"));
        righe += 250;
    }
    suRete.ChiudiConnessione(conn);
    EXPECT_EQ(Righe(File()), righe);
    EXPECT_EQ(GiornaleDelFile(File()), QStringLiteral("rollback"));

    // Alone, the setting still keeps it on the rollback journal: the company
    // was opened through a network folder, whose programs cannot use the log.
    QProcess solo;
    Avvia(solo, QStringLiteral("WAL"), false, 900000, 1);
    EXPECT_TRUE(Uscita(solo).startsWith(QStringLiteral("giornale delete")));
    EXPECT_EQ(GiornaleDelFile(File()), QStringLiteral("rollback"));
    // Only the administrator's word that it is used from this computer alone puts it there.
    EXPECT_TRUE(ImpostaWalSenzaAltriProgrammi(File(), true));
    EXPECT_EQ(GiornaleDelFile(File()), QStringLiteral("wal"));
}

// A file on the log cannot be used from a network share: that program says so
// and ends, the local one goes on writing, the file whole and still on the log.
TEST_F(GiornaleTraProgrammi, UnProgrammaDiReteNonUsaUnFileSulRegistro)
{
    DbAzienda locale;
    const QString conn = locale.ApriConnessione(File());
    for (const char* impostazione : {"", "Rollback"}) {
        QProcess suRete;
        Avvia(suRete, QString::fromLatin1(impostazione), true, 100000, 10);
        ScriviAdagio(locale, conn, impostazione[0] ? 100 : 0, 50);
        const QString uscita = Uscita(suRete);
        EXPECT_EQ(suRete.exitCode(), 1) << uscita.toStdString();
        EXPECT_TRUE(uscita.startsWith(QStringLiteral("errore 3051 "))) << uscita.toStdString();
        EXPECT_TRUE(uscita.contains(QStringLiteral("cartella di rete"))) << uscita.toStdString();
    }
    locale.ChiudiConnessione(conn);
    EXPECT_EQ(Righe(File()), 100);
    EXPECT_EQ(GiornaleDelFile(File()), QStringLiteral("wal"));
    EXPECT_FALSE(Compagni());
}

// The upgrade's way to the log: only with no other program on the file.
TEST_F(GiornaleTraProgrammi, IlRegistroPerLAggiornamentoSoloSenzaAltriProgrammi)
{
    InRollback();
    {
        DbAzienda altro;
        const QString conn = altro.ApriConnessione(File());
        EXPECT_EQ(ErroreDi([&] { ImpostaWalSenzaAltriProgrammi(File()); }), ErroriDb::DatiBloccati);
        EXPECT_EQ(GiornaleDelFile(File()), QStringLiteral("rollback"));
        altro.ChiudiConnessione(conn);
    }
    {
        const FileSystemDiReteSimulato rete(true);
        EXPECT_FALSE(ImpostaWalSenzaAltriProgrammi(File()));
        EXPECT_EQ(GiornaleDelFile(File()), QStringLiteral("rollback"));
    }
    EXPECT_TRUE(ImpostaWalSenzaAltriProgrammi(File()));
    EXPECT_EQ(GiornaleDelFile(File()), QStringLiteral("wal"));
    EXPECT_TRUE(ImpostaWalSenzaAltriProgrammi(File()));
    EXPECT_EQ(Righe(File()), 0);
    EXPECT_FALSE(Compagni());
}

// A company that cannot be written (the file, or its folder) is read, and
// nothing is created beside it: a write is refused in Italian with its number.
// A program asked to read only a file it could write still removes the log's
// companions when it is the last to close it.
TEST_F(GiornaleTraProgrammi, UnaziendaNonScrivibileSiLeggeSenzaCreareCompagni)
{
    {
        DbAzienda db;
        const QString conn = db.ApriConnessione(File());
        ScriviAdagio(db, conn, 1, 3);
        db.ChiudiConnessione(conn);
    }
    ASSERT_FALSE(Compagni());
    struct Caso {
        const char* nome;
        QFileDevice::Permissions file;
        QFileDevice::Permissions cartella;
        bool rollback;
    };
    const QFileDevice::Permissions lettura = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const QFileDevice::Permissions scrittura = QFileDevice::WriteOwner;
    const QFileDevice::Permissions accesso = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    const Caso casi[] = {
        {"file in sola lettura, registro", lettura, lettura | accesso | scrittura, false},
        {"cartella in sola lettura, registro", lettura | scrittura, lettura | accesso, false},
        {"file in sola lettura, rollback", lettura, lettura | accesso | scrittura, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        if (c.rollback) InRollback();
        ASSERT_TRUE(QFile::setPermissions(File(), c.file));
        ASSERT_TRUE(QFile::setPermissions(Cartella(), c.cartella));
        {
            const ComeAltroUtente utente;
            DbAzienda db;
            const QString conn = db.ApriConnessione(File());
            QSqlQuery q(db.Database(conn));
            EXPECT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM Movimenti")) && q.next()
                        && q.value(0).toInt() == 3);
            q.finish();
            try {
                db.Execute(conn, QStringLiteral("INSERT INTO Movimenti (Numero, Testo) VALUES (99, 'x')"));
                ADD_FAILURE() << "scritto in un'azienda non scrivibile";
            } catch (const ErroreRuntime& e) {
                EXPECT_EQ(e.numero(), ErroriDb::SolaLettura);
                EXPECT_TRUE(e.descrizione().startsWith(QStringLiteral("Il file dell'azienda non può essere scritto")))
                    << e.descrizione().toStdString();
            }
            EXPECT_FALSE(Compagni());
            db.ChiudiConnessione(conn);
        }
        EXPECT_FALSE(Compagni());
        ASSERT_TRUE(QFile::setPermissions(Cartella(), lettura | accesso | scrittura));
        ASSERT_TRUE(QFile::setPermissions(File(), lettura | scrittura));
    }

    // Read only by choice, the last to close.
    ASSERT_TRUE(ImpostaWalSenzaAltriProgrammi(File()));
    {
        FileDatabaseAperto aperto = ApriFileDatabase(QStringLiteral("lettura"), File(), true);
        QSqlDatabase& db = aperto.db;
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM Movimenti")) && q.next());
        EXPECT_TRUE(Compagni());
        EXPECT_FALSE(q.exec(QStringLiteral("INSERT INTO Movimenti (Numero, Testo) VALUES (99, 'x')")));
        q = QSqlQuery();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("lettura"));
    }
    EXPECT_FALSE(Compagni());
    EXPECT_EQ(Righe(File()), 3);
}

}  // namespace
