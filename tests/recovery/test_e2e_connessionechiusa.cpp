// A program on a PostgreSQL company, launched from the stand-in menu on the
// recovery of a DDT lock, whose server session an administrator ends
// (pg_terminate_backend) while its window waits for the user: the first
// statement of the recovery finds the connection closed. The program says so
// once, in Italian and before the driver's English lines, and ends with code
// 1, so that the menu tells the end from a regular one.
#include "tests/support/databaseprova.h"
#include "tests/support/processoprova.h"
#include "tests/support/righedb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

constexpr int kAttesaSessioneChiusa = 120000;

TEST(ConnessioneChiusaE2E, UnaSessioneChiusaDalServerFermaIlProgrammaConErrore)
{
    if (!DatabaseProva::Disponibile(Motore::Postgres)) GTEST_SKIP() << "CARDELLO_ODBC_CONNECT non impostata";
    DatabaseProva azienda(Motore::Postgres);
    azienda.Chiudi();
    QTemporaryDir cartella;
    const QDir dir(cartella.path());
    const EsitoProgramma demo = EseguiProgramma(QStringLiteral(CARDELLO_DEMOGEN),
                                                {"--azienda", azienda.NomeDb(), "--menu", dir.filePath("menu.db"),
                                                 "--documenti", "20", "--anno", "2025", "--anni", "1"},
                                                cartella.path(), kAttesaSessioneChiusa);
    ASSERT_EQ(demo.codice, 0) << demo.uscita.toStdString();
    QFile ini(dir.filePath(QStringLiteral("velmar.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[Parametri Generali]\r\nOrdIniDBase=%1\r\n[Menu]\r\nNomeDB=%2\r\n")
                  .arg(dir.filePath(QStringLiteral("velmar.ini")), dir.filePath(QStringLiteral("menu.db")))
                  .toUtf8());
    ini.close();
    EseguiNelDatabase(azienda.NomeDb(),
                      {"DELETE FROM LockGest",
                       "INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione, PadreTipo, PadreAnno, "
                       "PadreNumReg) VALUES ('D', 2025, 3, 'D''Angelo', '5', '0', 'F', 2025, 99)"});

    const QString ok = dir.filePath(QStringLiteral("ok"));
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CARDELLO_OK_DOPO_FILE"), ok);
    QProcess menu;
    menu.setProcessEnvironment(ambiente);
    menu.setProcessChannelMode(QProcess::MergedChannels);
    menu.setWorkingDirectory(cartella.path());
    menu.start(QStringLiteral(CARDELLO_MENU),
               {"--senza-finestra", "--dettagli", "--db", dir.filePath("menu.db"), "--ini", dir.filePath("velmar.ini"),
                "--id", QUuid::createUuid().toString(QUuid::WithoutBraces), "--data-lavoro", "15/03/2026",
                "--programma", CARDELLO_DOMANDAAPERTA, "--imposta", "NomeDBAzie=" + azienda.NomeDb(), "--lancia",
                "frmUnLockDdt", "--attendi-form", "frmUnLockDdt", "--attendi-fine"});
    QString uscita;
    const auto leggi = [&](const QString& atteso) {
        QElapsedTimer tempo;
        tempo.start();
        while (!uscita.contains(atteso) && tempo.elapsed() < kAttesaSessioneChiusa
               && menu.state() != QProcess::NotRunning) {
            menu.waitForReadyRead(100);
            uscita += QString::fromUtf8(menu.readAll());
        }
        uscita += QString::fromUtf8(menu.readAll());
        return uscita.contains(atteso);
    };
    ASSERT_TRUE(leggi(QStringLiteral("AnnunciaForm da K1"))) << uscita.toStdString();

    // Every session of the company's database ends, the program's among them;
    // the call waits for each to be gone.
    const QString database =
        QRegularExpression(QStringLiteral("DATABASE=([^;]+)"), QRegularExpression::CaseInsensitiveOption)
            .match(azienda.NomeDb())
            .captured(1);
    ASSERT_FALSE(database.isEmpty()) << azienda.NomeDb().toStdString();
    DatabaseProva::SuServer(QStringLiteral("SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity "
                                           "WHERE datname = '%1' AND pid <> pg_backend_pid()")
                                .arg(database));
    QFile(ok).open(QIODevice::WriteOnly);

    EXPECT_TRUE(leggi(QStringLiteral("programma K1 terminato"))) << uscita.toStdString();
    menu.waitForFinished(30000);
    uscita += QString::fromUtf8(menu.readAll());
    // What happened and what to do first, in one sentence, then the driver's
    // lines (the menu's log shows a new line as " | ").
    const QString frase = QStringLiteral(
        "La connessione al server del database è stata chiusa (dal server o per un'interruzione della rete). Il "
        "programma si chiude: aprire di nuovo il lavoro dal menu. | Messaggio del driver: ");
    EXPECT_EQ(uscita.count(frase), 1) << uscita.toStdString();
    EXPECT_EQ(uscita.count(QStringLiteral("Messaggio del driver: ")), 1) << uscita.toStdString();
    EXPECT_CONTAINS(uscita, "programma K1 terminato (codice 1)");
    EXPECT_FALSE(uscita.contains(QStringLiteral("cardello domanda"))) << uscita.toStdString();
}

}  // namespace
