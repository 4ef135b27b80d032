// The sessions of the programs in a company file, and the fence of a program
// the others took for ended: its writes refused inside the transaction that
// checks its session, the take-over that ends the sessions whose programs
// the others no longer see, the claims the company decides, and a stalled
// program that wakes after another took it over.
#include "platform/data/dbazienda.h"
#include "platform/data/erroridb.h"
#include "platform/data/presenzapropria.h"
#include "platform/data/recinto.h"
#include "platform/util/errore.h"
#include "tests/data/filemovimenti.h"
#include "tests/support/erroredi.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>

namespace {

class Sessioni : public FileMovimenti {
protected:
    // The rows of the sessions, "<Voce>|<Terminata>", read on a raw connection of the test's own.
    QStringList Righe(const QString& dove = QString()) const
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sessioni"));
        db.setDatabaseName(File());
        QStringList righe;
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT Voce, Terminata FROM SessioniAzienda ") + dove
                   + QStringLiteral(" ORDER BY 1"));
            while (q.next()) righe << q.value(0).toString() + u'|' + q.value(1).toString();
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("sessioni"));
        return righe;
    }

    // A statement on a raw connection, as another program's would be.
    void Esegui(const QString& sql) const
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("altro"));
            db.setDatabaseName(File());
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("altro"));
    }

    long Movimenti() const
    {
        long n = -1;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("conta"));
            db.setDatabaseName(File());
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(QStringLiteral("SELECT COUNT(*) FROM Movimenti")) && q.next()) n = q.value(0).toLongLong();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("conta"));
        return n;
    }

    // The entry of a program of another machine, rewritten every 20 ms (its
    // period 100) while the value lives, as a running program's is.
    class VoceViva {
    public:
        VoceViva(const QString& cartella, const QString& nome) : m_percorso(cartella + u'/' + nome)
        {
            QDir().mkpath(cartella);
            Scrivi(1);
            m_ciclo = std::thread([this] {
                for (quint64 contatore = 2; !m_fine; ++contatore) {
                    Scrivi(contatore);
                    QThread::msleep(20);
                }
            });
        }
        ~VoceViva()
        {
            m_fine = true;
            m_ciclo.join();
        }
        VoceViva(const VoceViva&) = delete;
        VoceViva& operator=(const VoceViva&) = delete;

    private:
        void Scrivi(quint64 contatore)
        {
            ContenutoPresenza contenuto;
            contenuto.contatore = contatore;
            contenuto.periodo = 100;
            contenuto.processo = {.host = QStringLiteral("ufficio-3"),
                                  .macchina = QStringLiteral("un'altra macchina"),
                                  .pid = 4242,
                                  .avvio = QStringLiteral("1"),
                                  .utente = QStringLiteral("VERDI"),
                                  .postazione = QStringLiteral("UFFICIO-3")};
            QFile file(m_percorso);
            if (file.open(QIODevice::WriteOnly)) file.write(contenuto.Testo());
        }

        QString m_percorso;
        std::atomic<bool> m_fine{false};
        std::thread m_ciclo;
    };
};

// Every opening that may write records its session, with its program's
// entry; the close removes it; an opening for reading only records none.
TEST_F(Sessioni, OgniAperturaCheScriveHaLaSuaSessioneFinoAllaChiusura)
{
    DbAzienda db;
    const QString conn = db.ApriConnessione(File());
    const QStringList righe = Righe();
    ASSERT_EQ(righe.size(), 1);
    EXPECT_TRUE(righe.first().endsWith(QStringLiteral(".presenza|"))) << righe.first().toStdString();
    DbAzienda lettura;
    const QString solaLettura = lettura.ApriConnessione(File(), 0, false, true);
    EXPECT_EQ(Righe().size(), 1);
    lettura.ChiudiConnessione(solaLettura);
    db.ChiudiConnessione(conn);
    EXPECT_TRUE(Righe().isEmpty());
}

// Once another program ended the session (or removed its row), nothing more
// is written: not a statement alone, not a transaction, not a later write,
// each refused with the fence's error; the program knows it from then on.
TEST_F(Sessioni, UnaSessioneTerminataNonScrivePiuNulla)
{
    for (const char* fine : {"UPDATE SessioniAzienda SET Terminata = 'S'", "DELETE FROM SessioniAzienda"}) {
        SCOPED_TRACE(fine);
        DbAzienda db;
        const QString conn = db.ApriConnessione(File());
        Scrivi(db, conn, 1, 1, 1);
        const long prima = Movimenti();
        Esegui(QString::fromLatin1(fine));
        EXPECT_FALSE(db.ProgrammaTerminato(conn));
        try {
            db.EseguiConValori(conn, QStringLiteral("INSERT INTO Movimenti (Numero, Testo) VALUES (?, ?)"),
                               {900, QStringLiteral("dopo")});
            ADD_FAILURE() << "scritto dopo la fine della sessione";
        } catch (const ErroreRuntime& errore) {
            EXPECT_EQ(errore.numero(), ErroriDb::ProgrammaTerminato);
            EXPECT_EQ(errore.descrizione(), ErroreProgrammaTerminato().descrizione());
            EXPECT_TRUE(errore.descrizione().endsWith(QStringLiteral(": aprire di nuovo il lavoro dal menu.")))
                << errore.descrizione().toStdString();
            EXPECT_EQ(errore.fonte(), QString()) << "la fonte si mostrerebbe dopo il testo";
        }
        EXPECT_TRUE(db.ProgrammaTerminato(conn));
        EXPECT_EQ(ErroreDi([&] { db.BeginTrans(conn); }), ErroriDb::ProgrammaTerminato);
        EXPECT_EQ(db.LivelloTransazione(conn), 0);
        EXPECT_EQ(ErroreDi([&] { db.Execute(conn, QStringLiteral("DELETE FROM Movimenti")); }),
                  ErroriDb::ProgrammaTerminato);
        EXPECT_EQ(Movimenti(), prima);
        // Reading goes on.
        EXPECT_EQ(
            db.LeggiRigaConValori(conn, QStringLiteral("SELECT COUNT(*) FROM Movimenti"), {}).value(0).toLongLong(),
            prima);
        db.ChiudiConnessione(conn);
        Esegui(QStringLiteral("DELETE FROM Movimenti"));
        Esegui(QStringLiteral("DELETE FROM SessioniAzienda"));
    }
}

// The take-over ends the sessions whose program's entry is gone (its
// program stopped, or never had one), never its own nor those of programs
// whose entries are there.
TEST_F(Sessioni, LaPresaTerminaSoloLeSessioniSenzaVoce)
{
    DbAzienda db;
    const QString conn = db.ApriConnessione(File());
    const VoceViva viva(PresenzaPropria::Cartella(File()), QStringLiteral("ufficio-3-4242-01.presenza"));
    Esegui(
        QStringLiteral("INSERT INTO SessioniAzienda (IdSessione, Voce) VALUES ('viva', 'ufficio-3-4242-01.presenza'), "
                       "('sparita', 'ufficio-4-77-02.presenza'), ('senza', '')"));
    db.TerminaSessioniAbbandonate(conn);
    EXPECT_EQ(Righe(QStringLiteral("WHERE Terminata = 'S'")),
              (QStringList{QStringLiteral("|S"), QStringLiteral("ufficio-4-77-02.presenza|S")}));
    EXPECT_EQ(Righe(QStringLiteral("WHERE Terminata IS NULL")).size(), 2);
    EXPECT_FALSE(db.ProgrammaTerminato(conn));
    Scrivi(db, conn, 1, 1, 1);
    db.ChiudiConnessione(conn);
}

// An opening made while another program held the write lock records its
// session with its first write transaction instead, and only there: a first
// transaction rolled back takes the row with it and the next one writes it;
// a program taken for ended before its first write (its entry removed by
// another) writes nothing, not even its row; a first write still waiting
// when no other program is seen at work (the lock held by no program of
// this system) ends with the busy error after the busy timeout.
TEST_F(Sessioni, UnaSessioneRegistrataAllaPrimaScritturaRispettaIlRecinto)
{
    // The company opened while another connection holds the write lock: the session waits for the first write.
    const auto ApriDuranteUnaScrittura = [this](DbAzienda& db) {
        QSqlDatabase altra = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("scrittrice"));
        altra.setDatabaseName(File());
        EXPECT_TRUE(altra.open());
        EXPECT_TRUE(QSqlQuery(altra).exec(QStringLiteral("BEGIN IMMEDIATE")));
        QElapsedTimer tempo;
        tempo.start();
        const QString conn = db.ApriConnessione(File());
        EXPECT_LT(tempo.elapsed(), 8000);
        EXPECT_TRUE(Righe().isEmpty());
        return std::make_pair(conn, altra);
    };
    const auto Chiudi = [](QSqlDatabase& altra) {
        QSqlQuery(altra).exec(QStringLiteral("ROLLBACK"));
        altra.close();
        altra = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("scrittrice"));
    };
    {
        DbAzienda db;
        auto [conn, altra] = ApriDuranteUnaScrittura(db);
        Chiudi(altra);
        db.BeginTrans(conn);
        db.EseguiConValori(conn, QStringLiteral("INSERT INTO Movimenti (Numero, Testo) VALUES (?, ?)"),
                           {1, QStringLiteral("annullata")});
        EXPECT_EQ(Righe().size(), 0);
        db.Rollback(conn);
        EXPECT_TRUE(Righe().isEmpty());
        Scrivi(db, conn, 2, 1, 1);
        EXPECT_EQ(Righe().size(), 1);
        EXPECT_EQ(Movimenti(), 1);
        db.ChiudiConnessione(conn);
        EXPECT_TRUE(Righe().isEmpty());
    }
    {
        const PeriodoPresenzeSimulato periodo(50);
        DbAzienda db;
        auto [conn, altra] = ApriDuranteUnaScrittura(db);
        Chiudi(altra);
        const QString cartella = PresenzaPropria::Cartella(File());
        for (const QString& voce : QDir(cartella).entryList(QDir::Files))
            ASSERT_TRUE(QFile::remove(cartella + u'/' + voce));
        EXPECT_EQ(ErroreDi([&] { Scrivi(db, conn, 10, 1, 1); }), ErroriDb::ProgrammaTerminato);
        EXPECT_TRUE(db.ProgrammaTerminato(conn));
        EXPECT_TRUE(Righe().isEmpty());
        EXPECT_EQ(Movimenti(), 1);
        db.ChiudiConnessione(conn);
    }
    {
        DbAzienda db;
        auto [conn, altra] = ApriDuranteUnaScrittura(db);
        QElapsedTimer tempo;
        tempo.start();
        EXPECT_EQ(ErroreDi([&] { Scrivi(db, conn, 20, 1, 1); }), ErroriDb::DatiBloccati);
        EXPECT_GE(tempo.elapsed(), 4500);
        Chiudi(altra);
        Scrivi(db, conn, 20, 1, 1);
        EXPECT_EQ(Righe().size(), 1);
        db.ChiudiConnessione(conn);
    }
}

// Claims recorded in the company: another live session's claim refuses,
// naming who holds it; an ended session's claim does not count; a claim
// given up frees the key.
TEST_F(Sessioni, LePreseDecideLAzienda)
{
    DbAzienda db;
    const QString conn = db.ApriConnessione(File());
    const VoceViva viva(PresenzaPropria::Cartella(File()), QStringLiteral("ufficio-3-4242-01.presenza"));
    Esegui(
        QStringLiteral("INSERT INTO SessioniAzienda (IdSessione, Voce, Host, Utente, Postazione) VALUES "
                       "('viva', 'ufficio-3-4242-01.presenza', 'ufficio-3', 'VERDI', 'UFFICIO-3'), "
                       "('sparita', 'ufficio-4-77-02.presenza', 'ufficio-4', 'ROSSI', 'UFFICIO-4')"));
    Esegui(QStringLiteral("INSERT INTO PreseSessioni (Chiave, IdSessione) VALUES ('a1', 'viva'), ('b2', 'sparita')"));
    const std::optional<AltraSessione> altra = db.PrendiChiave(conn, QStringLiteral("a1"));
    ASSERT_TRUE(altra);
    EXPECT_EQ(altra->utente, QStringLiteral("VERDI"));
    EXPECT_EQ(altra->postazione, QStringLiteral("UFFICIO-3"));
    EXPECT_FALSE(db.PrendiChiave(conn, QStringLiteral("b2")));
    EXPECT_FALSE(db.PrendiChiave(conn, QStringLiteral("c3")));
    EXPECT_FALSE(db.PrendiChiave(conn, QStringLiteral("c3"))) << "la propria presa non si rifiuta";
    db.LasciaChiave(conn, QStringLiteral("b2"));
    db.LasciaChiave(conn, QStringLiteral("c3"));
    Esegui(QStringLiteral("DELETE FROM PreseSessioni WHERE IdSessione = 'viva'"));
    EXPECT_FALSE(db.PrendiChiave(conn, QStringLiteral("a1")));
    db.ChiudiConnessione(conn);
}

// The entry of this program removed by another (it judged it stale): the
// next rewrite takes the program for ended, makes no entry anew, and the
// writes are refused without reading the company.
TEST_F(Sessioni, UnaVoceRimossaFermaIlProgramma)
{
    const PeriodoPresenzeSimulato periodo(50);
    DbAzienda db;
    const QString conn = db.ApriConnessione(File());
    const QString cartella = PresenzaPropria::Cartella(File());
    const QStringList voci = QDir(cartella).entryList(QDir::Files);
    ASSERT_EQ(voci.size(), 1);
    ASSERT_TRUE(QFile::remove(cartella + u'/' + voci.first()));
    QDeadlineTimer limite(5000);
    while (!db.ProgrammaTerminato(conn) && !limite.hasExpired()) QThread::msleep(10);
    EXPECT_TRUE(db.ProgrammaTerminato(conn));
    QThread::msleep(200);
    EXPECT_TRUE(QDir(cartella).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(ErroreDi([&] { Scrivi(db, conn, 1, 1, 1); }), ErroriDb::ProgrammaTerminato);
    EXPECT_EQ(Movimenti(), 0);
    db.ChiudiConnessione(conn);
    {
        const RecintoSpento senzaRecinto;
        DbAzienda altro;
        const QString aperta = altro.ApriConnessione(File());
        const QStringList dopo = QDir(cartella).entryList(QDir::Files);
        ASSERT_EQ(dopo.size(), 1);
        ASSERT_TRUE(QFile::remove(cartella + u'/' + dopo.first()));
        QThread::msleep(300);
        EXPECT_FALSE(altro.ProgrammaTerminato(aperta)) << "senza recinto il programma non si ferma";
        altro.ChiudiConnessione(aperta);
    }
}

// A program stopped between two transactions for longer than the others
// wait: another program takes it over, and when it is resumed it writes
// nothing more and says why. With the fence off (the test hook) it would go
// on writing.
TEST_F(Sessioni, UnProgrammaFermatoOltreIlTempoNonScrivePiu)
{
    for (const bool recinto : {true, false}) {
        SCOPED_TRACE(recinto ? "con il recinto" : "senza il recinto");
        Esegui(QStringLiteral("DELETE FROM Movimenti"));
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("CARDELLO_PERIODO_PRESENZA"), QStringLiteral("100"));
        ambiente.insert(QStringLiteral("CARDELLO_FERMA_DOPO_CONFERMA"), QStringLiteral("5"));
        if (!recinto) ambiente.insert(QStringLiteral("CARDELLO_SENZA_RECINTO"), QStringLiteral("1"));
        QProcess fermo;
        fermo.setProcessEnvironment(ambiente);
        fermo.setProcessChannelMode(QProcess::MergedChannels);
        fermo.start(QStringLiteral(CARDELLO_GIORNALE_PROCESSO), {File(), QStringLiteral("1"), QStringLiteral("50")});
        QByteArray uscita;
        QDeadlineTimer limite(30000);
        while (!uscita.contains("fermo") && fermo.waitForReadyRead(int(limite.remainingTime())))
            uscita += fermo.readAll();
        ASSERT_TRUE(uscita.contains("fermo")) << uscita.toStdString();
        // Its entry, declared with a period of 100 ms, is stale for the others after half a second.
        QThread::msleep(800);
        {
            DbAzienda altro;
            const QString conn = altro.ApriConnessione(File());
            QThread::msleep(700);
            altro.TerminaSessioniAbbandonate(conn);
            Scrivi(altro, conn, 1000, 1, 1);
            altro.ChiudiConnessione(conn);
        }
        ::kill(static_cast<pid_t>(fermo.processId()), SIGCONT);
        ASSERT_TRUE(fermo.waitForFinished(30000));
        uscita += fermo.readAll();
        if (recinto) {
            EXPECT_EQ(fermo.exitCode(), 1) << uscita.toStdString();
            EXPECT_TRUE(uscita.contains("errore 3295 ")) << uscita.toStdString();
            EXPECT_EQ(Movimenti(), 6);
        } else {
            EXPECT_EQ(fermo.exitCode(), 0) << uscita.toStdString();
            EXPECT_EQ(Movimenti(), 51);
        }
    }
}

}  // namespace
