// The windows a job shows, looked at on a real X screen (Xvfb, the xcb
// platform) as a clerk sees them: the stand-in menu opens the invoice
// recovery in the real program, the test presses "Elabora" with Alt+E as a
// user does, and the question of the step, the wait window of a step that
// waits for another program and the message after the wait is given up must
// each be painted on the screen, not left black: the X server's picture of
// each window is mostly the background of the program's windows, with text
// on it. Skipped where the virtual screen's programs are not installed.
#include "tests/e2e/schermovirtuale.h"
#include "tests/support/processoprova.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

namespace {

// How long a window of the program may take to come or to be painted.
constexpr int kAttesaFinestraMs = 60000;
constexpr int kAttesaPitturaMs = 15000;
// Keys pressed in the first moment a dialog shows are not taken as its answer.
constexpr int kDopoLaComparsaMs = 700;

const QString kTitoloLavoro = QStringLiteral("^Ripristino da interruzione in elaborazione Fatture");
const QString kTitoloDomanda = QStringLiteral("^Prog\\. di utilit");
const QString kTitoloAttesa = QStringLiteral("^Attesa che un altro programma finisca di scrivere");

class FinestreDipinteE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString mancanti = SchermoVirtuale::ProgrammiMancanti();
        if (!mancanti.isEmpty())
            GTEST_SKIP() << "Schermo virtuale non disponibile, mancano: " << mancanti.toStdString()
                         << " (li installa tools/installa-pacchetti)";
        ASSERT_TRUE(m_schermo.Avvia()) << m_schermo.Errore().toStdString();
        const EsitoProgramma demo = CreaAziendaDemo(QStringLiteral(CARDELLO_DEMOGEN), m_cartella.path(),
                                                    {"--documenti", "40", "--anno", "2025", "--anni", "1"});
        ASSERT_EQ(demo.codice, 0) << demo.uscita.toStdString();
    }

    void TearDown() override
    {
        if (m_scrittore) {
            m_scrittore->kill();
            m_scrittore->waitForFinished(10000);
        }
        if (m_menu && m_menu->state() != QProcess::NotRunning) {
            const qint64 programma = ProcessoDelProgramma();
            if (programma > 0) ::kill(pid_t(programma), SIGKILL);
            m_menu->kill();
            m_menu->waitForFinished(10000);
        }
    }

    QString File(const QString& nome) const { return m_cartella.filePath(nome); }

    // The stand-in menu, without window, opens the invoice recovery in the
    // program on the virtual screen; the job's window once it is in sight.
    QString ApriLavoro()
    {
        m_menu = std::make_unique<QProcess>();
        m_menu->setProcessChannelMode(QProcess::MergedChannels);
        m_menu->setWorkingDirectory(m_cartella.path());
        m_menu->setProcessEnvironment(m_schermo.Ambiente());
        m_menu->start(QStringLiteral(CARDELLO_MENU),
                      {"--senza-finestra", "--db", File("menu.db"), "--ini", File("velmar.ini"), "--id",
                       QUuid::createUuid().toString(QUuid::WithoutBraces), "--data-lavoro", "15/03/2026", "--programma",
                       QStringLiteral(CARDELLO_PROGRAMMA), "--lancia", "frmUnLockFat", "--attendi-form", "frmUnLockFat",
                       "--attendi-fine"});
        return m_schermo.Finestra(kTitoloLavoro, kAttesaFinestraMs);
    }

    QString UscitaMenu()
    {
        if (m_menu) m_uscita += QString::fromUtf8(m_menu->readAll());
        return m_uscita;
    }

    qint64 ProcessoDelProgramma()
    {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("lancio K1 per frmUnLockFat \\(processo (\\d+)\\)")).match(UscitaMenu());
        return m.hasMatch() ? m.captured(1).toLongLong() : 0;
    }

    // The window's picture once it shows a painted dialog, or the last one
    // taken when none did within the wait; a picture that fails is kept in
    // the test's folder of the build, named after `nome`, to be looked at.
    Pittura AttendiPittura(const QString& finestra, const char* nome)
    {
        QDeadlineTimer limite(kAttesaPitturaMs);
        QImage immagine;
        Pittura pittura;
        do {
            immagine = m_schermo.Immagine(finestra);
            pittura = Esamina(immagine);
            if (Dipinta(pittura, m_sfondo)) return pittura;
            QThread::msleep(150);
        } while (!limite.hasExpired());
        const QString file = QDir::current().filePath(QStringLiteral("finestredipinte-%1.png").arg(nome));
        immagine.save(file);
        ADD_FAILURE() << "la finestra " << nome << " non e' dipinta: " << Descrizione(pittura).toStdString()
                      << "; immagine in " << file.toStdString();
        return pittura;
    }

    // The job's window, painted (a light background, text on it): the colour
    // of its background is the one every dialog of the program paints its own
    // with.
    void GuardaIlLavoro(const QString& lavoro)
    {
        QDeadlineTimer limite(kAttesaPitturaMs);
        QImage immagine;
        do {
            immagine = m_schermo.Immagine(lavoro);
            if (!immagine.isNull()) {
                m_sfondo = immagine.pixel(2, 2);
                if (qGray(m_sfondo) > 160 && Esamina(immagine).scuri >= 20) return;
            }
            QThread::msleep(150);
        } while (!limite.hasExpired());
        FAIL() << "la finestra del lavoro non e' dipinta: " << Descrizione(Esamina(immagine)).toStdString();
    }

    // Ends the job from its window ("Annulla") and waits for the program and
    // the menu to end.
    void ChiudiIlLavoro(const QString& lavoro)
    {
        EXPECT_TRUE(m_schermo.Premi(lavoro, QStringLiteral("alt+a")));
        EXPECT_TRUE(m_menu->waitForFinished(kAttesaFinestraMs)) << UscitaMenu().toStdString();
        EXPECT_TRUE(UscitaMenu().contains(QStringLiteral("programma K1 terminato (codice 0)")))
            << m_uscita.toStdString();
    }

    QTemporaryDir m_cartella;
    SchermoVirtuale m_schermo;
    std::unique_ptr<QProcess> m_menu;
    std::unique_ptr<QProcess> m_scrittore;
    QString m_uscita;
    QRgb m_sfondo = 0;
};

// "Elabora FAttura" pressed with Alt+E on an invoice left in print: the
// step's question ("Annullo l'aggiornamento della Fattura", Esegui/Annulla)
// is painted while it waits for the answer; Esc answers it, and the job's
// window closes the program.
TEST_F(FinestreDipinteE2E, LaDomandaDelPassoSiVedeSulloSchermo)
{
    const QString lavoro = ApriLavoro();
    ASSERT_FALSE(lavoro.isEmpty()) << "la finestra del lavoro non si e' aperta\n" << UscitaMenu().toStdString();
    GuardaIlLavoro(lavoro);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_schermo.Premi(lavoro, QStringLiteral("alt+e")));
    const QString domanda = m_schermo.Finestra(kTitoloDomanda, kAttesaFinestraMs);
    ASSERT_FALSE(domanda.isEmpty()) << "la domanda non e' comparsa\n" << UscitaMenu().toStdString();
    QElapsedTimer comparsa;
    comparsa.start();
    AttendiPittura(domanda, "domanda");
    QThread::msleep(ulong(std::max<qint64>(0, kDopoLaComparsaMs - comparsa.elapsed())));
    ASSERT_TRUE(m_schermo.Premi(domanda, QStringLiteral("Escape")));
    ChiudiIlLavoro(lavoro);
}

// The company file on the rollback journal, held for itself by another
// program (a long write) once the question is answered "Esegui": the step's
// reads wait for it, and the progress window that says so is painted; its
// "Interrompi" (Alt+I) gives the wait up, and the message that follows is
// painted too.
TEST_F(FinestreDipinteE2E, LAttesaDelPassoELaDomandaDopoLaRinunciaSiVedonoSulloSchermo)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("finestredipinte"));
        db.setDatabaseName(File("azienda.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode=DELETE")));
        // Rows enough that the other program's rewrite of them spills to the
        // file and keeps every reader out until it commits.
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE Movimenti (Numero INTEGER PRIMARY KEY, Testo VARCHAR)")));
        ASSERT_TRUE(
            q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                                  "3000) INSERT INTO Movimenti SELECT i, printf('%.200c', 'a') FROM n")));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("finestredipinte"));

    const QString lavoro = ApriLavoro();
    ASSERT_FALSE(lavoro.isEmpty()) << "la finestra del lavoro non si e' aperta\n" << UscitaMenu().toStdString();
    GuardaIlLavoro(lavoro);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_schermo.Premi(lavoro, QStringLiteral("alt+e")));
    const QString domanda = m_schermo.Finestra(kTitoloDomanda, kAttesaFinestraMs);
    ASSERT_FALSE(domanda.isEmpty()) << "la domanda non e' comparsa\n" << UscitaMenu().toStdString();
    QElapsedTimer comparsa;
    comparsa.start();
    AttendiPittura(domanda, "domanda-prima-dell-attesa");

    m_scrittore = std::make_unique<QProcess>();
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CARDELLO_GIORNALE_PROVA"), QStringLiteral("Rollback"));
    m_scrittore->setProcessEnvironment(ambiente);
    m_scrittore->start(QStringLiteral(CARDELLO_SCRITTURALUNGA_PROCESSO), {File("azienda.db"), "600000"});
    QDeadlineTimer limite(kAttesaFinestraMs);
    while (!m_scrittore->canReadLine() && !limite.hasExpired() && m_scrittore->state() != QProcess::NotRunning)
        m_scrittore->waitForReadyRead(500);
    ASSERT_EQ(QString::fromUtf8(m_scrittore->readLine()).trimmed().toStdString(), "scrive")
        << m_scrittore->readAllStandardError().toStdString();

    QThread::msleep(ulong(std::max<qint64>(0, kDopoLaComparsaMs - comparsa.elapsed())));
    ASSERT_TRUE(m_schermo.Premi(domanda, QStringLiteral("Return")));
    const QString attesa = m_schermo.Finestra(kTitoloAttesa, kAttesaFinestraMs);
    ASSERT_FALSE(attesa.isEmpty()) << "la finestra dell'attesa non e' comparsa\n" << UscitaMenu().toStdString();
    AttendiPittura(attesa, "attesa");

    ASSERT_TRUE(m_schermo.Premi(attesa, QStringLiteral("alt+i")));
    const QString dopo = m_schermo.Finestra(kTitoloDomanda, kAttesaFinestraMs);
    ASSERT_FALSE(dopo.isEmpty()) << "il messaggio dopo la rinuncia non e' comparso\n" << UscitaMenu().toStdString();
    comparsa.restart();
    AttendiPittura(dopo, "dopo-la-rinuncia");
    QThread::msleep(ulong(std::max<qint64>(0, kDopoLaComparsaMs - comparsa.elapsed())));
    ASSERT_TRUE(m_schermo.Premi(dopo, QStringLiteral("Return")));
    m_scrittore->kill();
    m_scrittore->waitForFinished(10000);
    ChiudiIlLavoro(lavoro);
}

}  // namespace
