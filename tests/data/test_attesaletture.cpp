// Openings and reads beside another program that holds the company file for
// itself (a purge that writes more pages than SQLite's cache holds, which
// keeps the file until it commits): they wait for it, saying so after a
// second, and go on once it commits, however long past the busy timeout; the
// user may give the wait up; a writer that stopped or was killed does not
// keep them waiting for ever. And a program taken for ended whose statement
// then fails says so, not that the disk failed.
#include "platform/data/attesaoccupato.h"
#include "platform/data/connessione.h"
#include "platform/data/dbazienda.h"
#include "platform/data/erroridb.h"
#include "platform/data/presenzapropria.h"
#include "platform/data/processopresente.h"
#include "platform/data/recinto.h"
#include "platform/data/stessalibreriasqlite.h"
#include "tests/data/filemovimenti.h"
#include "tests/support/comealtroutente.h"
#include "tests/support/erroredi.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>

namespace {

// Rows enough that rewriting them all takes many more pages than ten.
constexpr int kRigheDaRiscrivere = 3000;
// How long the other program holds the file: longer than the busy timeout of 5 s.
constexpr int kTenutaMs = 6500;

// What a wait given up says the user does next.
const QString kQuandoHaFinito = QStringLiteral(
    "l'operazione quando quel programma avrà finito di scrivere (un lavoro lungo, come un'importazione o "
    "un'eliminazione, può durare alcuni minuti).");

const QString kRiscritte = QStringLiteral("SELECT count(*) FROM Movimenti WHERE Testo LIKE 'riscritto: %'");

// What the program's notice of a wait was told, on the test's thread.
struct AvvisiDellAttesa {
    std::atomic<int> attese{0};  // calls with true
    std::atomic<int> fini{0};    // calls with false
    std::atomic<qint64> primoMs{-1};
    QElapsedTimer tempo;
};

class AttesaLetture : public FileMovimenti {
protected:
    void SetUp() override
    {
        FileMovimenti::SetUp();
        // On the rollback journal, where a writer that spills its pages keeps every reader out.
        DbAzienda db;
        db.ImpostaProprieta(QStringLiteral("GiornaleSqlite"), 12, QStringLiteral("Rollback"));
        const QString conn = db.ApriConnessione(File());
        Scrivi(db, conn, 1, 1, kRigheDaRiscrivere);
        db.ChiudiConnessione(conn);
        m_avvisi.tempo.start();
        ImpostaAvvisoAttesaScrittura([this](bool inAttesa) {
            if (!inAttesa) {
                ++m_avvisi.fini;
                return;
            }
            if (m_avvisi.attese++ == 0) m_avvisi.primoMs = m_avvisi.tempo.elapsed();
        });
    }

    void TearDown() override
    {
        ImpostaAvvisoAttesaScrittura({});
        ImpostaRinunciaAttesaScrittura({});
        if (m_scrittore && m_scrittore->state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(m_scrittore->processId()), SIGKILL);
            m_scrittore->waitForFinished(30000);
        }
    }

    // Starts the other program, which holds the file for `ms` once it says
    // "scrive"; returns when it does, the notices counted from then on.
    QProcess& AvviaScrittore(int ms)
    {
        Avvia({File(), QString::number(ms)}, "scrive");
        EXPECT_TRUE(FilePreso()) << "l'altro programma non tiene il file per se'";
        m_avvisi.attese = 0;
        m_avvisi.fini = 0;
        m_avvisi.primoMs = -1;
        m_avvisi.tempo.restart();
        return *m_scrittore;
    }

    // Starts the other program, which only keeps the file open (its entry
    // alive, no lock held) until it gets a line.
    QProcess& AvviaAperto() { return Avvia({File(), QStringLiteral("0"), QStringLiteral("aperta")}, "aperta"); }

    QProcess& Avvia(const QStringList& argomenti, const char* attesa)
    {
        m_scrittore = std::make_unique<QProcess>();
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("CARDELLO_GIORNALE_PROVA"), QStringLiteral("Rollback"));
        // Its entry stale for the others half a second after it stops.
        ambiente.insert(QStringLiteral("CARDELLO_PERIODO_PRESENZA"), QStringLiteral("100"));
        m_scrittore->setProcessEnvironment(ambiente);
        m_scrittore->start(QStringLiteral(CARDELLO_SCRITTURALUNGA_PROCESSO), argomenti);
        const QString riga = Riga();
        EXPECT_EQ(riga.toStdString(), attesa) << m_scrittore->readAllStandardError().toStdString();
        return *m_scrittore;
    }

    // The next line of the other program, within `ms`; empty when none came.
    QString Riga(int ms = 60000)
    {
        QDeadlineTimer limite(ms);
        while (!m_scrittore->canReadLine() && !limite.hasExpired()) {
            if (!m_scrittore->waitForReadyRead(int(std::max<qint64>(1, limite.remainingTime())))
                && m_scrittore->state() == QProcess::NotRunning)
                break;
        }
        return m_scrittore->canReadLine() ? QString::fromUtf8(m_scrittore->readLine()).trimmed() : QString();
    }

    // Whether a read that does not wait at all is refused: the file is held
    // for itself by another program, not merely written (a reserved lock
    // lets readers in).
    bool FilePreso() const
    {
        bool preso = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sonda"));
            db.setDatabaseName(File());
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
            if (db.open()) {
                QSqlQuery q(db);
                preso = !q.exec(QStringLiteral("SELECT count(*) FROM Movimenti"))
                        && q.lastError().nativeErrorCode() == QLatin1String("5");
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("sonda"));
        return preso;
    }

    static long Riscritte(DbAzienda& db, const QString& conn)
    {
        return long(db.LeggiRigaConValori(conn, kRiscritte, {}).value(0).toLongLong());
    }

    AvvisiDellAttesa m_avvisi;
    std::unique_ptr<QProcess> m_scrittore;
};

// An opening, on SQLite itself and on Qt's statements, and a read of a
// company already open, each while the other program holds the file past
// the busy timeout: each waits, says so after about a second (where the
// statements run on SQLite itself), and goes on once the other commits,
// reading what it committed; the opening records its session.
TEST_F(AttesaLetture, AperturaELetturaAttendonoChiTieneIlFile)
{
    enum class Caso { Apertura, AperturaSuQt, Lettura };
    for (const Caso caso : {Caso::Apertura, Caso::AperturaSuQt, Caso::Lettura}) {
        SCOPED_TRACE(int(caso));
        std::optional<SorgenteSqliteSimulata> suQt;
        if (caso == Caso::AperturaSuQt) suQt.emplace(QByteArrayLiteral("una libreria diversa da quella del driver"));
        DbAzienda db;
        QString conn;
        if (caso == Caso::Lettura) conn = db.ApriConnessione(File());
        QProcess& scrittore = AvviaScrittore(kTenutaMs);
        QElapsedTimer tempo;
        tempo.start();
        long riscritte = -1;
        try {
            if (caso != Caso::Lettura) conn = db.ApriConnessione(File());
            riscritte = Riscritte(db, conn);
        } catch (const ErroreRuntime& errore) {
            ADD_FAILURE() << errore.numero() << " " << errore.descrizione().toStdString();
        }
        EXPECT_GE(tempo.elapsed(), kTenutaMs - 1000) << "non ha atteso la scrittura";
        EXPECT_EQ(riscritte, kRigheDaRiscrivere);
        if (caso == Caso::AperturaSuQt) {
            EXPECT_EQ(m_avvisi.attese, 0);
        } else {
            EXPECT_GT(m_avvisi.attese, 3);
            EXPECT_GE(m_avvisi.primoMs, 900);
            EXPECT_LE(m_avvisi.primoMs, 2500);
            EXPECT_EQ(m_avvisi.fini, 1) << "l'avviso dell'attesa e' rimasto aperto";
        }
        EXPECT_EQ(Riga().toStdString(), "fine");
        EXPECT_TRUE(scrittore.waitForFinished(30000));
        EXPECT_EQ(scrittore.exitCode(), 0) << scrittore.readAllStandardError().toStdString();
        if (!conn.isEmpty()) {
            EXPECT_EQ(db.LeggiRigaConValori(conn, QStringLiteral("SELECT count(*) FROM SessioniAzienda"), {})
                          .value(0)
                          .toLongLong(),
                      1)
                << "la sessione dell'apertura non e' registrata";
            db.ChiudiConnessione(conn);
        }
        DbAzienda pulizia;
        const QString altra = pulizia.ApriConnessione(File());
        pulizia.Execute(altra, QStringLiteral("UPDATE Movimenti SET Testo = substr(Testo, 12)"));
        pulizia.ChiudiConnessione(altra);
    }
}

// The user gives the wait of an opening, then of a read, up (the stop button
// of the window): each fails at once with its clear error, naming the
// program that writes and saying to repeat the operation once it has
// finished, the notice closed, while the other still writes; the company
// opened before reads on after the other's commit, the next wait again not
// given up by itself. The same for the first write of an opening made while
// another program held the company's write lock, which waits for as long as
// that program writes: a lock of no program with an entry names nobody.
TEST_F(AttesaLetture, LAttesaSiAbbandona)
{
    ImpostaRinunciaAttesaScrittura([this] { return m_avvisi.attese >= 2; });
    DbAzienda aperta;
    const QString conn = aperta.ApriConnessione(File());
    QProcess& scrittore = AvviaScrittore(kTenutaMs);
    const auto Abbandonata = [this](const std::function<void()>& azione, const QString& testo) {
        m_avvisi.attese = 0;
        m_avvisi.fini = 0;
        QElapsedTimer tempo;
        tempo.start();
        try {
            azione();
            ADD_FAILURE() << "l'attesa non si e' abbandonata";
        } catch (const ErroreRuntime& errore) {
            EXPECT_EQ(errore.numero(), ErroriDb::DatiBloccati);
            EXPECT_EQ(errore.descrizione().toStdString(), testo.toStdString());
        }
        EXPECT_LT(tempo.elapsed(), 2500);
        EXPECT_EQ(m_avvisi.fini, 1);
    };
    // The other program, of this same user and computer, as its entry names it.
    const QString nomi = QuestoProcesso().Chi() + QStringLiteral(", questo computer");
    const QString letturaAnnullata =
        QStringLiteral("Lettura annullata: un altro programma sta ancora scrivendo nell'azienda (%1). Ripetere ")
            .arg(nomi)
        + kQuandoHaFinito;
    {
        SCOPED_TRACE("apertura");
        DbAzienda db;
        Abbandonata([&] { db.ApriConnessione(File()); }, letturaAnnullata);
    }
    {
        SCOPED_TRACE("lettura");
        Abbandonata([&] { Riscritte(aperta, conn); }, letturaAnnullata);
    }
    EXPECT_TRUE(FilePreso()) << "l'altro programma ha finito troppo presto per la prova";
    ImpostaRinunciaAttesaScrittura({});
    EXPECT_EQ(Riscritte(aperta, conn), kRigheDaRiscrivere);
    EXPECT_EQ(Riga().toStdString(), "fine");
    EXPECT_TRUE(scrittore.waitForFinished(30000));
    aperta.ChiudiConnessione(conn);

    SCOPED_TRACE("prima scrittura");
    ImpostaRinunciaAttesaScrittura([this] { return m_avvisi.attese >= 2; });
    {
        QSqlDatabase altra = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("riservata"));
        altra.setDatabaseName(File());
        ASSERT_TRUE(altra.open());
        ASSERT_TRUE(QSqlQuery(altra).exec(QStringLiteral("BEGIN IMMEDIATE")));
        DbAzienda db;
        const QString tardiva = db.ApriConnessione(File());
        Abbandonata([&] { db.BeginTrans(tardiva); },
                    QStringLiteral("Scrittura annullata: un altro programma sta ancora scrivendo nell'azienda. Non "
                                   "è stato scritto nulla: ripetere ")
                        + kQuandoHaFinito);
        EXPECT_EQ(db.LivelloTransazione(tardiva), 0);
        QSqlQuery(altra).exec(QStringLiteral("ROLLBACK"));
        altra.close();
        db.ChiudiConnessione(tardiva);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("riservata"));
}

// A read while another connection of this same program holds the file waits
// for the busy timeout only, then fails with the busy error, even while
// another program is at work: the write it would wait for may be the one its
// own thread has to commit.
TEST_F(AttesaLetture, UnaLetturaNonAttendeUnaScritturaDelloStessoProgramma)
{
    QProcess& altro = AvviaAperto();
    QElapsedTimer tempo;
    // Should the read wait on, the test gives it up rather than hang.
    ImpostaRinunciaAttesaScrittura([&tempo] { return tempo.isValid() && tempo.hasExpired(15000); });
    DbAzienda lettura;
    const QString letta = lettura.ApriConnessione(File());
    DbAzienda scrittura;
    const QString scritta = scrittura.ApriConnessione(File());
    scrittura.Execute(scritta, QStringLiteral("PRAGMA cache_size=10"));
    scrittura.BeginTrans(scritta);
    scrittura.Execute(scritta, QStringLiteral("UPDATE Movimenti SET Testo = 'riscritto: ' || Testo"));
    ASSERT_TRUE(FilePreso());
    tempo.start();
    QString testo;
    try {
        Riscritte(lettura, letta);
    } catch (const ErroreRuntime& errore) {
        testo = errore.descrizione();
    }
    EXPECT_EQ(testo.toStdString(), "Database bloccato da un altro programma");
    EXPECT_GE(tempo.elapsed(), 4500);
    EXPECT_LT(tempo.elapsed(), 12000);
    scrittura.Rollback(scritta);
    EXPECT_EQ(Riscritte(lettura, letta), 0);
    scrittura.ChiudiConnessione(scritta);
    lettura.ChiudiConnessione(letta);
    altro.write("\n");
    EXPECT_EQ(Riga().toStdString(), "fine");
    EXPECT_TRUE(altro.waitForFinished(30000));
}

// A writer killed while it holds the file leaves no lock: the read waiting
// for it goes on at once and finds its work rolled back. A writer stopped
// while it holds the file keeps it, but its entry goes stale: the read stops
// waiting once the busy timeout has passed, with the busy error naming the
// writer, and reads again once the writer is gone.
TEST_F(AttesaLetture, UnoScrittoreFermoOUccisoNonFaAttendereSempre)
{
    for (const int segnale : {SIGKILL, SIGSTOP}) {
        SCOPED_TRACE(segnale == SIGKILL ? "ucciso" : "fermato");
        DbAzienda db;
        const QString conn = db.ApriConnessione(File());
        QProcess& scrittore = AvviaScrittore(120000);
        const auto pid = static_cast<pid_t>(scrittore.processId());
        std::thread segnala([segnale, pid] {
            std::this_thread::sleep_for(std::chrono::milliseconds(segnale == SIGKILL ? 1500 : 0));
            ::kill(pid, segnale);
        });
        QElapsedTimer tempo;
        tempo.start();
        long errore = 0;
        QString testo;
        long riscritte = -1;
        try {
            riscritte = Riscritte(db, conn);
        } catch (const ErroreRuntime& e) {
            errore = e.numero();
            testo = e.descrizione();
        }
        const qint64 attesa = tempo.elapsed();
        segnala.join();
        if (segnale == SIGKILL) {
            EXPECT_EQ(errore, 0) << testo.toStdString();
            EXPECT_EQ(riscritte, 0);
            EXPECT_GE(attesa, 1000);
            EXPECT_LT(attesa, 4500);
        } else {
            EXPECT_EQ(errore, ErroriDb::DatiBloccati);
            // Named from its entry as the read saw it while waiting, removed as stale since.
            EXPECT_EQ(testo, QStringLiteral("Database bloccato da un altro programma (postazione %1, questo computer)")
                                 .arg(QuestoProcesso().host));
            EXPECT_GE(attesa, 4500);
            EXPECT_LT(attesa, 15000);
            ::kill(pid, SIGKILL);
        }
        EXPECT_TRUE(scrittore.waitForFinished(30000));
        EXPECT_EQ(ErroreDi([&] { EXPECT_EQ(Riscritte(db, conn), 0); }), 0);
        db.ChiudiConnessione(conn);
    }
}

// A program taken for ended while a transaction of its own was open: a
// statement or a commit that fails then (its pages landed after the others
// took it over, and SQLite reports a disk error) fails with the fence's
// error, which tells the user what happened and what to do; so also where
// its entry was removed a moment ago (by another program, or by the
// administrator) and its own rewrite of the entry, a period later, has not
// yet found out. A program that runs on sees the disk error as it is.
TEST_F(AttesaLetture, UnProgrammaTerminatoNonDiceCheIlDiscoSiERotto)
{
    const auto ErroreDelDisco = [] { throw ErroreRuntime(ErroriDb::ErroreDisco, QStringLiteral("disk I/O error")); };
    enum class Stato { Terminato, VoceAppenaTolta, InVita };
    const struct {
        const char* nome;
        Stato stato;
        int periodo;  // of the presence entries
    } casi[] = {
        {"terminato", Stato::Terminato, 50},
        // A period far longer than the test: nothing of the entry's own tells it.
        {"voce appena tolta", Stato::VoceAppenaTolta, 600000},
        {"in vita", Stato::InVita, 50},
    };
    for (const auto& caso : casi) {
        for (const bool allaConferma : {false, true}) {
            SCOPED_TRACE(std::string(caso.nome) + (allaConferma ? ", conferma" : ", scrittura"));
            const PeriodoPresenzeSimulato periodo(caso.periodo);
            DbAzienda db;
            const QString conn = db.ApriConnessione(File());
            db.BeginTrans(conn);
            db.EseguiConValori(conn, QStringLiteral("INSERT INTO Movimenti (Numero, Testo) VALUES (?, ?)"),
                               {900001, QStringLiteral("prima dell'arresto")});
            if (caso.stato != Stato::InVita) {
                const QString cartella = PresenzaPropria::Cartella(File());
                for (const QString& voce : QDir(cartella).entryList(QDir::Files))
                    ASSERT_TRUE(QFile::remove(cartella + u'/' + voce));
            }
            if (caso.stato == Stato::Terminato) {
                QDeadlineTimer limite(5000);
                while (!db.ProgrammaTerminato(conn) && !limite.hasExpired()) QThread::msleep(10);
                ASSERT_TRUE(db.ProgrammaTerminato(conn));
            } else {
                ASSERT_FALSE(db.ProgrammaTerminato(conn));
            }
            (allaConferma ? PrimaDellaConferma : PrimaDellaScrittura) = ErroreDelDisco;
            const long errore = ErroreDi([&] {
                if (!allaConferma)
                    db.EseguiConValori(conn, QStringLiteral("INSERT INTO Movimenti (Numero, Testo) VALUES (?, ?)"),
                                       {900002, QStringLiteral("dopo l'arresto")});
                db.CommitTrans(conn);
            });
            PrimaDellaConferma = nullptr;
            PrimaDellaScrittura = nullptr;
            EXPECT_EQ(errore, caso.stato == Stato::InVita ? ErroriDb::ErroreDisco : ErroriDb::ProgrammaTerminato);
            // Taken for ended, it stops: the program's watch sees it from then on.
            EXPECT_EQ(db.ProgrammaTerminato(conn), caso.stato != Stato::InVita);
            db.Rollback(conn);
            db.ChiudiConnessione(conn);
        }
    }
}

// A program that cannot write its presence entry (the folder of the entries
// not writable for its user, the company file itself writable) opens the
// company read-only. Beside another program stopped inside its write, which
// holds the file, it is refused with the busy error naming that program;
// once that program is killed, its rollback journal is left beside the file,
// and SQLite refuses the read-only opening's read, which cannot roll it back:
// the refusal says so, and why this program only reads (the folder and the
// permission), never that the company file cannot be written. A program
// that can write rolls the killed writer's journal back.
TEST_F(AttesaLetture, SenzaPresenzaLaScritturaNonFinitaNonSembraUnFileProtetto)
{
    ASSERT_TRUE(QFile::setPermissions(Cartella(), QFileDevice::Permissions(0x7777)));
    ASSERT_TRUE(QFile::setPermissions(File(), QFileDevice::Permissions(0x6666)));
    QProcess& scrittore = AvviaScrittore(120000);
    const auto pid = static_cast<pid_t>(scrittore.processId());
    const QString presenze = PresenzaPropria::Cartella(File());
    ASSERT_TRUE(QFile::setPermissions(presenze, QFileDevice::Permissions(0x7755)));
    ASSERT_TRUE(QFileInfo::exists(File() + QStringLiteral("-journal")));
    const QString ucciso =
        QStringLiteral(
            "3027 L'azienda non si può leggere: accanto al file c'è una scrittura non finita di un altro programma, "
            "che solo un programma che può modificare l'azienda annulla, e questo programma la apre in sola lettura: "
            "questo programma non può scrivere nella cartella '%1', dove ogni programma che modifica l'azienda lascia "
            "la "
            "propria presenza perché gli altri lo vedano: serve il permesso di scrittura su quella cartella per ogni "
            "utente dell'azienda.")
            .arg(presenze);
    const QString fermo =
        QStringLiteral("3260 Database bloccato da un altro programma (postazione %1, questo computer)")
            .arg(QuestoProcesso().host);
    for (const int segnale : {SIGSTOP, SIGKILL}) {
        SCOPED_TRACE(segnale == SIGKILL ? "ucciso" : "fermato");
        ::kill(pid, segnale);
        if (segnale == SIGKILL) {
            EXPECT_TRUE(scrittore.waitForFinished(30000));
        }
        const ComeAltroUtente utente;
        DbAzienda db;
        EXPECT_EQ(RifiutoDi([&] { db.ChiudiConnessione(db.ApriConnessione(File())); }).toStdString(),
                  (segnale == SIGKILL ? ucciso : fermo).toStdString());
    }
    DbAzienda db;
    const QString conn = db.ApriConnessione(File());
    EXPECT_EQ(Riscritte(db, conn), 0);
    db.ChiudiConnessione(conn);
}

}  // namespace
