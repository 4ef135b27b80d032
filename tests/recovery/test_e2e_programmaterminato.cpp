// A program that the others take for ended (here: its presence entry
// removed, as another program removes an entry it found stale, the program
// stopped for longer than its entry allows, or its own rewrite of the entry
// hung on the share), launched from the stand-in menu on the recovery of a
// DDT lock without its invoice. Whatever it shows then, it stops within a few
// periods of its entry: the fence's message, nothing of the job acting, and
// an exit code that is not 0. Its entry goes with it, unless it cannot make
// sure that what it wrote reached the company file: then the entry stays, and
// the message says so and how the administrator removes it. So also through a
// real share that stops answering: the program does not wait for it.
#include "platform/data/dbazienda.h"
#include "platform/data/filesystemdirete.h"
#include "platform/data/giornalesqlite.h"
#include "platform/data/presenzapropria.h"
#include "platform/util/errore.h"
#include "tests/support/istantanea.h"
#include "tests/support/montaggiofuse.h"
#include "tests/support/processoprova.h"
#include "tests/support/righedb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>

namespace {

constexpr int kAttesaProgramma = 120000;
// How long the program may take to stop once its entry is gone: a few
// periods of the entry (a second each).
constexpr qint64 kFermataMs = 6000;
// How long a program that does not stop is waited for before the test gives up on it.
constexpr int kAttesaFine = 30000;
// Longer than the program's entry allows it to be late.
constexpr int kPeriodiFermo = 6;
constexpr int kPeriodiSospesa = 10;

// How the test makes the others take the program for ended, once the program shows what it waits for.
enum class ComeFinisce {
    VoceTolta,  // its entry removed, as another program removes a stale one
    // Stopped (it stops itself as its question shows, before it serves the
    // menu's next command) for kPeriodiFermo periods, then resumed: the
    // command that reached it meanwhile is served when it wakes.
    Fermato,
    RiscritturaSospesa,  // every rewrite of its entry hangs for kPeriodiSospesa periods
    // It reaches the company through a FUSE mount whose daemon stops for
    // kPeriodiSospesa periods: the share does not answer, every request on it
    // waiting in the kernel meanwhile.
    CondivisaSospesa,
};

struct Corsa {
    QString uscita;         // the menu's log, with what the program printed
    qint64 fermataMs = -1;  // from the removal of the entry (or the resumption) to the program's end; -1: no end
    Istantanea prima;       // the company when the entry was removed
    Istantanea dopo;        // the company once the program ended
    int voci = 0;           // the entries found in the company's folder of entries
    int vociDopo = 0;       // the entries left there once the program ended
    // Why a program of another way, without the locks, could not open the
    // company once the program ended (RifiutoDaUnAltraVia); empty when it could.
    QString rifiutoAltraVia;
    // Fermato: a command of the menu reached the stopped program.
    bool comandoInAttesa = false;
    // CondivisaSospesa: from the share's stop to the fence's message; -1: none while it did not answer.
    qint64 messaggioMs = -1;
    // CondivisaSospesa: the entries in the company's folder when the share answered again.
    int vociAllaRipresa = 0;
};

// The parent of process `processo`; 0 once it is gone.
qint64 Genitore(qint64 processo)
{
    QFile stato(QStringLiteral("/proc/%1/stat").arg(processo));
    if (!stato.open(QIODevice::ReadOnly)) return 0;
    // "pid (name) state ppid ...": the name may hold spaces and parentheses.
    const QByteArray testo = stato.readAll();
    const QList<QByteArray> campi = testo.mid(testo.lastIndexOf(')') + 2).split(' ');
    return campi.size() > 1 ? campi.at(1).toLongLong() : 0;
}

class ProgrammaTerminatoE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        const EsitoProgramma demo = CreaAziendaDemo(QStringLiteral(CARDELLO_DEMOGEN), m_cartella.path(),
                                                    {"--documenti", "20", "--anno", "2025", "--anni", "1"});
        ASSERT_EQ(demo.codice, 0) << demo.uscita.toStdString();
        EseguiNelDatabase(Azienda(), {"DELETE FROM LockGest",
                                      "INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione, PadreTipo, "
                                      "PadreAnno, PadreNumReg) VALUES ('D', 2025, 3, 'D''Angelo', '5', '0', 'F', "
                                      "2025, 99)"});
    }

    QString Azienda() const { return m_cartella.filePath(QStringLiteral("azienda.db")); }

    // The menu without window launches `programma` on the DDT recovery, with
    // `variabili` in its environment, on the company through `condivisa` where
    // given; once its log shows `segno`, the program is made to be taken for
    // ended as `come` says, and is waited for.
    Corsa Lancia(const QString& programma, const QString& segno, ComeFinisce come = ComeFinisce::VoceTolta,
                 const QHash<QString, QString>& variabili = {}, MontaggioFuse* condivisa = nullptr)
    {
        Corsa corsa;
        QProcess menu;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        if (come == ComeFinisce::RiscritturaSospesa)
            ambiente.insert(QStringLiteral("CARDELLO_RISCRITTURA_SOSPESA"),
                            QString::number(kPeriodiSospesa * kPeriodoPresenze));
        if (come == ComeFinisce::Fermato) ambiente.insert(QStringLiteral("CARDELLO_FERMA_ALLA_DOMANDA"), "1");
        for (auto v = variabili.cbegin(); v != variabili.cend(); ++v) ambiente.insert(v.key(), v.value());
        menu.setProcessEnvironment(ambiente);
        menu.setProcessChannelMode(QProcess::MergedChannels);
        menu.setWorkingDirectory(m_cartella.path());
        QStringList argomenti = {"--senza-finestra",
                                 "--dettagli",
                                 "--db",
                                 m_cartella.filePath("menu.db"),
                                 "--ini",
                                 m_cartella.filePath("velmar.ini"),
                                 "--id",
                                 QUuid::createUuid().toString(QUuid::WithoutBraces),
                                 "--data-lavoro",
                                 "15/03/2026",
                                 "--programma",
                                 programma};
        if (condivisa) {
            argomenti << "--imposta"
                      << QStringLiteral("NomeDBAzie=") + condivisa->Percorso(QStringLiteral("azienda.db"));
            // Before the program opens the company through the mount, which
            // this process never opens: it would keep a descriptor there to its end.
            corsa.prima = FotografaFile(Azienda());
        }
        argomenti << "--lancia"
                  << "frmUnLockDdt"
                  << "--attendi-form"
                  << "frmUnLockDdt"
                  << "--attendi-fine";
        menu.start(QStringLiteral(CARDELLO_MENU), argomenti);
        qint64 processo = 0;
        // A program that did not stop is killed, so that it outlives neither
        // the test nor its menu: only while it is still the menu's child, as
        // the number of a program that ended may already be another's.
        const auto fine = qScopeGuard([&] {
            if (processo > 0 && menu.state() != QProcess::NotRunning && Genitore(processo) == menu.processId())
                ::kill(static_cast<pid_t>(processo), SIGKILL);
            if (menu.state() != QProcess::NotRunning) {
                menu.kill();
                menu.waitForFinished(10000);
            }
        });
        const auto leggi = [&](const QString& atteso, int attesaMs) {
            QElapsedTimer tempo;
            tempo.start();
            while (!corsa.uscita.contains(atteso) && tempo.elapsed() < attesaMs
                   && menu.state() != QProcess::NotRunning) {
                menu.waitForReadyRead(100);
                corsa.uscita += QString::fromUtf8(menu.readAll());
            }
            corsa.uscita += QString::fromUtf8(menu.readAll());
            return corsa.uscita.contains(atteso);
        };
        if (!leggi(segno, kAttesaProgramma)) {
            ADD_FAILURE() << "manca: " << segno.toStdString() << "\n" << corsa.uscita.toStdString();
            return corsa;
        }
        processo = QRegularExpression(QStringLiteral("lancio K1 per frmUnLockDdt \\(processo (\\d+)\\)"))
                       .match(corsa.uscita)
                       .captured(1)
                       .toLongLong();
        if (!condivisa) corsa.prima = FotografaFile(Azienda());
        const QDir voci(PresenzaPropria::Cartella(Azienda()));
        for (const QString& voce : voci.entryList(QDir::Files)) {
            ++corsa.voci;
            if (come == ComeFinisce::VoceTolta) QFile::remove(voci.filePath(voce));
        }
        if (come == ComeFinisce::Fermato) {
            QElapsedTimer fermo;
            fermo.start();
            // The menu asks the program, whose window it has not yet seen
            // announced, to announce it: the request waits for the program.
            corsa.comandoInAttesa = leggi(QStringLiteral("comando preppassaa a K1"), kPeriodoPresenze);
            QThread::msleep(std::max<qint64>(0, kPeriodiFermo * kPeriodoPresenze - fermo.elapsed()));
            ::kill(static_cast<pid_t>(processo), SIGCONT);
        }
        QElapsedTimer fermata;
        fermata.start();
        if (come == ComeFinisce::CondivisaSospesa) {
            const qint64 sospesaMs = kPeriodiSospesa * kPeriodoPresenze;
            condivisa->Sospendi();
            if (leggi(QStringLiteral("cardello messaggio ["), sospesaMs)) corsa.messaggioMs = fermata.elapsed();
            if (leggi(QStringLiteral("programma K1 terminato"), sospesaMs - fermata.elapsed()))
                corsa.fermataMs = fermata.elapsed();
            QThread::msleep(static_cast<unsigned long>(std::max<qint64>(0, sospesaMs - fermata.elapsed())));
            corsa.vociAllaRipresa = static_cast<int>(voci.entryList(QDir::Files).size());
            condivisa->Riprendi();
        }
        if (corsa.fermataMs < 0 && leggi(QStringLiteral("programma K1 terminato"), kAttesaFine))
            corsa.fermataMs = fermata.elapsed();
        menu.waitForFinished(kAttesaFine);
        corsa.uscita += QString::fromUtf8(menu.readAll());
        // Neither the program nor the menu lets an error out through its event loop.
        EXPECT_FALSE(corsa.uscita.contains(QStringLiteral("Qt has caught an exception"))) << corsa.uscita.toStdString();
        // Before any other opening, which may judge the entry stale and remove it.
        corsa.vociDopo = static_cast<int>(QDir(voci.path()).entryList(QDir::Files).size());
        corsa.rifiutoAltraVia = RifiutoDaUnAltraVia();
        corsa.dopo = FotografaFile(Azienda());
        return corsa;
    }

    // Why a program that reaches the company through a share without
    // SQLite's locks cannot open it now; empty when it opens it. Only a
    // company on the rollback journal opens from a share: on the write-ahead
    // log the answer is that refusal.
    QString RifiutoDaUnAltraVia()
    {
        const FileSystemDiReteSimulato rete(true, false);
        DbAzienda db;
        try {
            db.ChiudiConnessione(db.ApriConnessione(Azienda()));
        } catch (const ErroreRuntime& e) {
            return QString::number(e.numero()) + u' ' + e.descrizione();
        }
        return {};
    }

    // What the program adds to the fence's message when its entry stays.
    QString ComandoAmministratore() const
    {
        return QStringLiteral(
                   "quindi la sua presenza resta: i programmi di questo computer la tolgono quando lo trovano chiuso; "
                   "se intanto le altre postazioni non possono aprire l'azienda, accertato che il programma è chiuso, "
                   "l'amministratore la toglie con: cardello --togli-presenze '%1'")
            .arg(PresenzaPropria::Percorso(Azienda()));
    }

    // The fence's message as the program shows it, whole: no source after the text.
    static QString Messaggio()
    {
        return QStringLiteral(
            "Errore(3295): Il programma è rimasto fermo, o la cartella condivisa dell'azienda non "
            "ha risposto: dopo 5 secondi senza segni di vita gli altri programmi lo considerano "
            "terminato e possono riprenderne i lavori. Non scrive più nulla nell'azienda e si "
            "chiude: aprire di nuovo il lavoro dal menu. -> Ok");
    }

    QTemporaryDir m_cartella;
};

// The recovery asks whether to remove the DDT's lock, and the question stays
// open: the program closes it without acting, says why and ends with code 1.
TEST_F(ProgrammaTerminatoE2E, UnaDomandaApertaSiChiudeSenzaAgire)
{
    const Corsa c = Lancia(QStringLiteral(CARDELLO_DOMANDAAPERTA), QStringLiteral("cardello domanda aperta"));
    ASSERT_EQ(c.voci, 1) << c.uscita.toStdString();
    EXPECT_CONTAINS(c.uscita, "cardello domanda aperta [Prog. di utilità di fatturazione]: Elimino lock senza padre\n");
    EXPECT_GE(c.fermataMs, 0) << "il programma non si è fermato\n" << c.uscita.toStdString();
    EXPECT_LT(c.fermataMs, kFermataMs) << c.uscita.toStdString();
    EXPECT_CONTAINS(c.uscita, "cardello finestre visibili: nessuna\n");
    EXPECT_CONTAINS(c.uscita, Messaggio());
    EXPECT_FALSE(c.uscita.contains(QStringLiteral("cardello domanda chiusa"))) << c.uscita.toStdString();
    EXPECT_CONTAINS(c.uscita, "FineChiaveSec da K1");
    EXPECT_CONTAINS(c.uscita, "Disconnetti da K1");
    EXPECT_CONTAINS(c.uscita, "programma K1 terminato (codice 1)");
    EXPECT_EQ(TabelleCambiate(c.prima, c.dopo), QStringList());
    EXPECT_EQ(ContaNelDatabase(Azienda(), "SELECT COUNT(*) AS n FROM LockGest"), 1);
}

// The program without a screen, its job window open: the message is printed
// and the program ends the same way.
TEST_F(ProgrammaTerminatoE2E, SenzaSchermoSiChiudeConErrore)
{
    const Corsa c = Lancia(QStringLiteral(CARDELLO_PROGRAMMA), QStringLiteral("AnnunciaForm da K1"));
    ASSERT_EQ(c.voci, 1) << c.uscita.toStdString();
    EXPECT_GE(c.fermataMs, 0) << "il programma non si è fermato\n" << c.uscita.toStdString();
    EXPECT_LT(c.fermataMs, kFermataMs) << c.uscita.toStdString();
    EXPECT_CONTAINS(c.uscita, "cardello messaggio [");
    EXPECT_CONTAINS(c.uscita, Messaggio());
    EXPECT_CONTAINS(c.uscita, "FineChiaveSec da K1");
    EXPECT_CONTAINS(c.uscita, "Disconnetti da K1");
    EXPECT_CONTAINS(c.uscita, "programma K1 terminato (codice 1)");
    EXPECT_EQ(TabelleCambiate(c.prima, c.dopo), QStringList());
    EXPECT_EQ(ContaNelDatabase(Azienda(), "SELECT COUNT(*) AS n FROM LockGest"), 1);
}

// The program's own rewrite of its entry hangs on the share while its
// question is open: it tells by itself that the others may take it for
// ended, and stops in the same way, long before the share answers again. Its
// last write of the entry hangs as well, so it cannot make sure that the
// entry is gone for good: the entry stays, and the message says how the
// administrator removes it.
TEST_F(ProgrammaTerminatoE2E, UnaRiscritturaBloccataChiudeIlProgramma)
{
    const Corsa c = Lancia(QStringLiteral(CARDELLO_DOMANDAAPERTA), QStringLiteral("cardello domanda aperta"),
                           ComeFinisce::RiscritturaSospesa);
    ASSERT_EQ(c.voci, 1) << c.uscita.toStdString();
    EXPECT_GE(c.fermataMs, 0) << "il programma non si è fermato\n" << c.uscita.toStdString();
    EXPECT_LT(c.fermataMs, kPeriodiSospesa * kPeriodoPresenze) << c.uscita.toStdString();
    EXPECT_CONTAINS(c.uscita, "Il programma è rimasto fermo, o la cartella condivisa dell'azienda non ha risposto");
    EXPECT_CONTAINS(c.uscita, ComandoAmministratore());
    EXPECT_FALSE(c.uscita.contains(QStringLiteral("cardello domanda chiusa"))) << c.uscita.toStdString();
    EXPECT_CONTAINS(c.uscita, "programma K1 terminato (codice 1)");
    EXPECT_EQ(TabelleCambiate(c.prima, c.dopo), QStringList());
    EXPECT_EQ(c.vociDopo, 1);
}

// A program on another machine, stopped for longer than its entry allows
// while its question is open: once resumed it stops itself within two
// periods, and its entry goes as its last act, so that a program that
// reaches the company another way, where the locks do not reach (an entry of
// such a way is never taken for stale), opens it at once.
TEST_F(ProgrammaTerminatoE2E, UnProgrammaFermatoTogliLaSuaPresenzaUscendo)
{
    ASSERT_TRUE(ImpostaRollbackSenzaAltriProgrammi(Azienda()));
    const Corsa c = Lancia(QStringLiteral(CARDELLO_DOMANDAAPERTA), QStringLiteral("cardello domanda aperta"),
                           ComeFinisce::Fermato, {{"CARDELLO_MACCHINA_SIMULATA", "portatile-3"}});
    ASSERT_EQ(c.voci, 1) << c.uscita.toStdString();
    EXPECT_TRUE(c.comandoInAttesa) << c.uscita.toStdString();
    EXPECT_GE(c.fermataMs, 0) << "il programma non si è fermato\n" << c.uscita.toStdString();
    EXPECT_LT(c.fermataMs, 2 * kPeriodoPresenze) << c.uscita.toStdString();
    EXPECT_CONTAINS(c.uscita, Messaggio());
    EXPECT_FALSE(c.uscita.contains(QStringLiteral("cardello domanda chiusa"))) << c.uscita.toStdString();
    EXPECT_CONTAINS(c.uscita, "programma K1 terminato (codice 1)");
    EXPECT_EQ(TabelleCambiate(c.prima, c.dopo), QStringList());
    EXPECT_EQ(c.vociDopo, 0);
    EXPECT_TRUE(c.rifiutoAltraVia.isEmpty()) << c.rifiutoAltraVia.toStdString();
}

// The flush of the company file fails at once, or hangs far longer than the
// program waits: the program cannot make sure that nothing it wrote still
// reaches the file, so it keeps its entry (a program of another way stays
// out), says how the administrator removes it, and still ends with code 1
// within two periods of its resumption.
TEST_F(ProgrammaTerminatoE2E, UnoSvuotamentoFallitoLasciaLaPresenzaAllAmministratore)
{
    ASSERT_TRUE(ImpostaRollbackSenzaAltriProgrammi(Azienda()));
    for (const char* attesa : {"0", "60000"}) {
        SCOPED_TRACE(attesa);
        const Corsa c = Lancia(
            QStringLiteral(CARDELLO_DOMANDAAPERTA), QStringLiteral("cardello domanda aperta"), ComeFinisce::Fermato,
            {{"CARDELLO_MACCHINA_SIMULATA", "portatile-3"}, {"CARDELLO_SVUOTAMENTO_GUASTO", attesa}});
        ASSERT_EQ(c.voci, 1) << c.uscita.toStdString();
        EXPECT_TRUE(c.comandoInAttesa) << c.uscita.toStdString();
        EXPECT_GE(c.fermataMs, 0) << "il programma non si è fermato\n" << c.uscita.toStdString();
        EXPECT_LT(c.fermataMs, 2 * kPeriodoPresenze) << c.uscita.toStdString();
        EXPECT_CONTAINS(c.uscita, ComandoAmministratore());
        EXPECT_CONTAINS(c.uscita, "programma K1 terminato (codice 1)");
        EXPECT_EQ(c.vociDopo, 1);
        EXPECT_TRUE(c.rifiutoAltraVia.startsWith(QStringLiteral("3260 "))) << c.rifiutoAltraVia.toStdString();
        QDir(PresenzaPropria::Cartella(Azienda())).removeRecursively();
    }
}

// The program reaches the company through a FUSE mount whose daemon stops:
// the share does not answer, and its requests wait in the kernel. The
// program's rewrite of its entry hangs there; it takes itself for ended,
// cannot make sure that what it wrote reached the file, so it says that its
// entry stays, and ends within two periods of its message, long before the
// share answers again; nothing of the program removes the entry then.
TEST_F(ProgrammaTerminatoE2E, UnaCondivisaCheNonRispondeNonTrattieneIlProgramma)
{
    ASSERT_TRUE(ImpostaRollbackSenzaAltriProgrammi(Azienda()));
    MontaggioFuse condivisa(m_cartella.path());
    if (!condivisa.Motivo().empty()) GTEST_SKIP() << condivisa.Motivo();
    const Corsa c = Lancia(QStringLiteral(CARDELLO_DOMANDAAPERTA), QStringLiteral("cardello domanda aperta"),
                           ComeFinisce::CondivisaSospesa, {}, &condivisa);
    ASSERT_EQ(c.voci, 1) << c.uscita.toStdString();
    EXPECT_GE(c.messaggioMs, 0) << "nessun messaggio mentre la condivisa non rispondeva\n" << c.uscita.toStdString();
    EXPECT_GE(c.fermataMs, 0) << "il programma non si è fermato\n" << c.uscita.toStdString();
    EXPECT_LT(c.fermataMs - c.messaggioMs, 2 * kPeriodoPresenze) << c.uscita.toStdString();
    EXPECT_LT(c.fermataMs, kPeriodiSospesa * kPeriodoPresenze) << c.uscita.toStdString();
    EXPECT_CONTAINS(c.uscita, "Il programma è rimasto fermo, o la cartella condivisa dell'azienda non ha risposto");
    const QString viaMontaggio = PresenzaPropria::Percorso(condivisa.Percorso(QStringLiteral("azienda.db")));
    EXPECT_CONTAINS(c.uscita, QStringLiteral("'%1', quindi la sua presenza resta").arg(viaMontaggio));
    EXPECT_FALSE(c.uscita.contains(QStringLiteral("cardello domanda chiusa"))) << c.uscita.toStdString();
    EXPECT_CONTAINS(c.uscita, "programma K1 terminato (codice 1)");
    EXPECT_EQ(c.vociAllaRipresa, 1);
    EXPECT_EQ(c.vociDopo, 1);
    EXPECT_EQ(TabelleCambiate(c.prima, c.dopo), QStringList());
}

}  // namespace
