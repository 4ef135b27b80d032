// A program that the others take for ended (here: its presence entry
// removed, as another program removes an entry it found stale, or its own
// rewrite of the entry hung on the share), launched from the stand-in menu on
// the recovery of a DDT lock without its invoice. Whatever it shows then, it
// stops within a few periods of its entry: the fence's message, nothing of
// the job acting, and an exit code that is not 0.
#include "platform/data/presenzapropria.h"
#include "tests/support/istantanea.h"
#include "tests/support/processoprova.h"
#include "tests/support/righedb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUuid>
#include <csignal>
#include <gtest/gtest.h>

namespace {

constexpr int kAttesaProgramma = 120000;
// How long the program may take to stop once its entry is gone: a few
// periods of the entry (a second each).
constexpr qint64 kFermataMs = 6000;
// How long a program that does not stop is waited for before the test gives up on it.
constexpr int kAttesaFine = 30000;

struct Corsa {
    QString uscita;         // the menu's log, with what the program printed
    qint64 fermataMs = -1;  // from the removal of the entry to the program's end; -1 when it did not end
    Istantanea prima;       // the company when the entry was removed
    Istantanea dopo;        // the company once the program ended
    int voci = 0;           // the entries found in the company's folder of entries
};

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

    // The menu without window launches `programma` on the DDT recovery; once
    // its log shows `segno`, the program's entry is removed (unless
    // `togliVoce` is false: the program's own rewrite is hung instead), and
    // the program is waited for.
    Corsa Lancia(const QString& programma, const QString& segno, bool togliVoce = true)
    {
        Corsa corsa;
        QProcess menu;
        if (!togliVoce) {
            QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
            ambiente.insert(QStringLiteral("CARDELLO_RISCRITTURA_SOSPESA"), QString::number(3 * kPeriodoPresenze));
            menu.setProcessEnvironment(ambiente);
        }
        menu.setProcessChannelMode(QProcess::MergedChannels);
        menu.setWorkingDirectory(m_cartella.path());
        menu.start(QStringLiteral(CARDELLO_MENU),
                   {"--senza-finestra", "--dettagli", "--db", m_cartella.filePath("menu.db"), "--ini",
                    m_cartella.filePath("velmar.ini"), "--id", QUuid::createUuid().toString(QUuid::WithoutBraces),
                    "--data-lavoro", "15/03/2026", "--programma", programma, "--lancia", "frmUnLockDdt",
                    "--attendi-form", "frmUnLockDdt", "--attendi-fine"});
        qint64 processo = 0;
        // A program that did not stop is killed, so that it outlives neither the test nor its menu.
        const auto fine = qScopeGuard([&] {
            if (processo > 0 && QFile::exists(QStringLiteral("/proc/%1").arg(processo)))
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
        corsa.prima = FotografaFile(Azienda());
        const QDir voci(PresenzaPropria::Cartella(Azienda()));
        for (const QString& voce : voci.entryList(QDir::Files)) {
            ++corsa.voci;
            if (togliVoce) QFile::remove(voci.filePath(voce));
        }
        QElapsedTimer fermata;
        fermata.start();
        if (leggi(QStringLiteral("programma K1 terminato"), kAttesaFine)) corsa.fermataMs = fermata.elapsed();
        menu.waitForFinished(kAttesaFine);
        corsa.uscita += QString::fromUtf8(menu.readAll());
        corsa.dopo = FotografaFile(Azienda());
        return corsa;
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

// The program's own rewrite of its entry hangs on the share for three
// periods while its question is open: it tells by itself that the others may
// take it for ended, and stops in the same way, within a few periods.
TEST_F(ProgrammaTerminatoE2E, UnaRiscritturaBloccataChiudeIlProgramma)
{
    const Corsa c = Lancia(QStringLiteral(CARDELLO_DOMANDAAPERTA), QStringLiteral("cardello domanda aperta"), false);
    ASSERT_EQ(c.voci, 1) << c.uscita.toStdString();
    EXPECT_GE(c.fermataMs, 0) << "il programma non si è fermato\n" << c.uscita.toStdString();
    EXPECT_LT(c.fermataMs, kFermataMs) << c.uscita.toStdString();
    EXPECT_CONTAINS(c.uscita, Messaggio());
    EXPECT_FALSE(c.uscita.contains(QStringLiteral("cardello domanda chiusa"))) << c.uscita.toStdString();
    EXPECT_CONTAINS(c.uscita, "programma K1 terminato (codice 1)");
    EXPECT_EQ(TabelleCambiate(c.prima, c.dopo), QStringList());
}

}  // namespace
