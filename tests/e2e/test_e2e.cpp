#include "platform/data/contenutopresenza.h"
#include "tests/support/processoprova.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

// A file of the build tree, whose root the build gives as CARDELLO_CARTELLA_BUILD.
QString Binario(const QString& relativo)
{
    return QDir(QStringLiteral(CARDELLO_CARTELLA_BUILD)).filePath(relativo);
}

// How long a program of the test may run.
constexpr int kAttesa = 90000;

// A generated demo company with its menu database and suite INI; the menu
// runs without window and launches the program with the test job forms:
// "frmCancFat" loads and announces itself, "frmCancDdt" fails its load.
class ProgrammaE2E : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        cartella = new QTemporaryDir;
        const EsitoProgramma demo =
            CreaAziendaDemo(Binario(QStringLiteral("tools/demogen/cardello-demogen")), cartella->path(),
                            {QStringLiteral("--documenti"), QStringLiteral("20")});
        ASSERT_EQ(demo.codice, 0) << demo.uscita.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete cartella;
        cartella = nullptr;
    }

    static QString File(const QString& nome) { return cartella->filePath(nome); }

    EsitoProgramma Menu(const QStringList& passi)
    {
        return EseguiProgramma(Binario(QStringLiteral("bin/gruvola-menu")), ArgomentiMenu() + passi, cartella->path(),
                               kAttesa);
    }
    // The menu without window on the demo company, with the link's protocol
    // printed, launching the program with the test job forms.
    static QStringList ArgomentiMenu()
    {
        return QStringList{QStringLiteral("--senza-finestra"),
                           QStringLiteral("--dettagli"),
                           QStringLiteral("--db"),
                           File(QStringLiteral("menu.db")),
                           QStringLiteral("--ini"),
                           File(QStringLiteral("velmar.ini")),
                           QStringLiteral("--id"),
                           QUuid::createUuid().toString(QUuid::WithoutBraces),
                           QStringLiteral("--programma"),
                           Binario(QStringLiteral("bin/cardello-prova"))};
    }

    static inline QTemporaryDir* cartella = nullptr;
};

TEST_F(ProgrammaE2E, UnLavoroRegistratoSiApreRispondeEChiudeConFine)
{
    const EsitoProgramma e = Menu({"--lancia", "frmCancFat", "--attendi-form", "frmCancFat", "--comando", "esiste",
                                   "--comando", "FINE", "--attendi-fine"});
    EXPECT_EQ(e.codice, 0);
    EXPECT_CONTAINS(
        e.uscita,
        "AnnunciaForm da K1: Testo \"Lavoro di prova - Cardello Demo S.r.l.\", Testo \"frmCancFat\", Testo \"K1\"");
    EXPECT_CONTAINS(e.uscita, "risposta esiste: Boolean True");
    EXPECT_CONTAINS(e.uscita, "risposta FINE: Testo \"\"");
    EXPECT_CONTAINS(e.uscita, "Disconnetti da K1");
    EXPECT_CONTAINS(e.uscita, "programma K1 terminato (codice 0)");
    EXPECT_FALSE(e.uscita.contains("cardello messaggio")) << e.uscita.toStdString();
}

TEST_F(ProgrammaE2E, PassaAUnNomeSconosciutoLoSegnalaEChiude)
{
    const EsitoProgramma e = Menu(
        {"--lancia", "frmCancFat", "--attendi-form", "frmCancFat", "--comando", "passaa=frmPippo", "--attendi-fine"});
    EXPECT_EQ(e.codice, 0);
    EXPECT_CONTAINS(e.uscita,
                    "cardello messaggio [Prog. di utilità di fatturazione]: La form richiesta e' inesistente -> Ok");
    EXPECT_CONTAINS(e.uscita, "risposta passaa: Testo \"\"");
    EXPECT_CONTAINS(e.uscita, "programma K1 terminato (codice 1)");
}

TEST_F(ProgrammaE2E, UnLavoroCheNonSiCaricaLoSegnalaAlMenuEChiude)
{
    const EsitoProgramma e = Menu({"--lancia", "frmCancDdt", "--attendi-fine"});
    EXPECT_EQ(e.codice, 0);
    EXPECT_CONTAINS(e.uscita, "MsgBox: Lavoro di prova - Cardello Demo S.r.l.");
    EXPECT_CONTAINS(e.uscita, "Errore(3078): Tabella di prova inesistente - FormProva");
    EXPECT_FALSE(e.uscita.contains("AnnunciaForm")) << e.uscita.toStdString();
    EXPECT_CONTAINS(e.uscita, "programma K1 terminato (codice 1)");
}

// A company that cannot be opened ends the start-up with its one message and
// an exit code that is not 0, which the menu's log shows.
TEST_F(ProgrammaE2E, UnAziendaCheNonSiAprePortaAUnCodiceDiErrore)
{
    const EsitoProgramma e = Menu(
        {"--imposta", "NomeDBAzie=" + File(QStringLiteral("manca.db")), "--lancia", "frmCancFat", "--attendi-fine"});
    EXPECT_EQ(e.codice, 0);
    EXPECT_CONTAINS(e.uscita, "manca.db");
    EXPECT_EQ(e.uscita.count(QStringLiteral("cardello messaggio")), 1) << e.uscita.toStdString();
    EXPECT_FALSE(e.uscita.contains("AnnunciaForm")) << e.uscita.toStdString();
    EXPECT_CONTAINS(e.uscita, "programma K1 terminato (codice 1)");
}

// A program that crashes is reported as such, and waiting for its end fails.
TEST_F(ProgrammaE2E, UnProgrammaCheSiArrestaEUnErrore)
{
    const QString script = File(QStringLiteral("si-arresta.sh"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nkill -SEGV $$\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const EsitoProgramma e = Menu({"--programma", script, "--lancia", "frmCancFat", "--attendi-fine"});
    EXPECT_NE(e.codice, 0);
    EXPECT_CONTAINS(e.uscita, "programma K1 terminato in modo anomalo");
    EXPECT_CONTAINS(e.uscita, "Il programma K1 si è interrotto in modo anomalo");
}

// An identifier that the program's command line could not carry is refused.
TEST_F(ProgrammaE2E, UnIdentificativoDelMenuConVirgoletteEBianchiERifiutato)
{
    const EsitoProgramma e = Menu({"--id", "a\"b c", "--lancia", "frmCancFat"});
    EXPECT_EQ(e.codice, 2);
    EXPECT_CONTAINS(e.uscita, "Identificativo del menu non valido: \"a\"b c\"");
    EXPECT_FALSE(e.uscita.contains("lancio K1")) << e.uscita.toStdString();
}

// When the menu dies, the program it launched ends by itself.
TEST_F(ProgrammaE2E, IlProgrammaFinisceQuandoIlMenuMuore)
{
    QProcess menu;
    menu.setProcessChannelMode(QProcess::MergedChannels);
    menu.setWorkingDirectory(cartella->path());
    menu.start(
        Binario(QStringLiteral("bin/gruvola-menu")),
        ArgomentiMenu() + QStringList{"--lancia", "frmCancFat", "--attendi-form", "frmCancFat", "--attendi-fine"});
    QString uscita;
    QElapsedTimer tempo;
    tempo.start();
    while (!uscita.contains(QStringLiteral("AnnunciaForm da K1")) && tempo.elapsed() < kAttesa) {
        menu.waitForReadyRead(500);
        uscita += QString::fromUtf8(menu.readAll());
    }
    const QRegularExpressionMatch processo =
        QRegularExpression(QStringLiteral("lancio K1 per frmCancFat \\(processo (\\d+)\\)")).match(uscita);
    ASSERT_TRUE(processo.hasMatch()) << uscita.toStdString();
    const QString stato = QStringLiteral("/proc/%1/stat").arg(processo.captured(1));
    menu.kill();
    menu.waitForFinished(10000);
    // Ended: gone, or a zombie that nobody reaps.
    const auto vivo = [&stato] {
        QFile f(stato);
        return f.open(QIODevice::ReadOnly)
               && !QString::fromLatin1(f.readAll()).section(u')', -1).trimmed().startsWith(u'Z');
    };
    tempo.restart();
    while (vivo() && tempo.elapsed() < 20000) QThread::msleep(100);
    EXPECT_FALSE(vivo()) << "il programma e' ancora in esecuzione dopo la fine del menu";
}

// From the company's opening on, the program's presence entry beside the
// company file and its session in the company name who works in it, as its
// menu tells: a refusal it causes elsewhere (an upgrade, a journal switch, a
// repair, a recovery) names them. The company is named again: an earlier
// test left the menu's parameter on a missing file.
TEST_F(ProgrammaE2E, LaPresenzaELaSessioneNominanoUtenteEPostazione)
{
    QProcess menu;
    menu.setProcessChannelMode(QProcess::MergedChannels);
    menu.setWorkingDirectory(cartella->path());
    menu.start(Binario(QStringLiteral("bin/gruvola-menu")),
               ArgomentiMenu()
                   + QStringList{"--utente", "Niccolò D'Amico", "--postazione", "UFFICIO-2", "--imposta",
                                 "NomeDBAzie=" + File(QStringLiteral("azienda.db")), "--lancia", "frmCancFat",
                                 "--attendi-form", "frmCancFat", "--attendi-fine"});
    QString uscita;
    QElapsedTimer tempo;
    tempo.start();
    while (!uscita.contains(QStringLiteral("AnnunciaForm da K1")) && tempo.elapsed() < kAttesa) {
        menu.waitForReadyRead(500);
        uscita += QString::fromUtf8(menu.readAll());
    }
    ASSERT_TRUE(uscita.contains(QStringLiteral("AnnunciaForm da K1"))) << uscita.toStdString();
    const QDir voci(File(QStringLiteral("azienda.db")) + QStringLiteral("-presenze"));
    QStringList chi;
    for (const QString& nome : voci.entryList({QStringLiteral("*.presenza")}, QDir::Files)) {
        QFile voce(voci.filePath(nome));
        if (voce.open(QIODevice::ReadOnly)) chi << ContenutoPresenza::DaTesto(voce.readAll()).processo.Chi();
    }
    EXPECT_EQ(chi, QStringList{QStringLiteral("utente Niccolò D'Amico, postazione UFFICIO-2")});
    QStringList sessioni;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sessioni"));
        db.setDatabaseName(File(QStringLiteral("azienda.db")));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT Utente, Postazione FROM SessioniAzienda WHERE Terminata IS NULL")));
        while (q.next()) sessioni << q.value(0).toString() + u'|' + q.value(1).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("sessioni"));
    EXPECT_EQ(sessioni, QStringList{QStringLiteral("Niccolò D'Amico|UFFICIO-2")});
    menu.kill();
    menu.waitForFinished(10000);
    // The program ends with its menu, and its entry goes with it.
    tempo.restart();
    while (voci.exists() && tempo.elapsed() < 20000) QThread::msleep(100);
    EXPECT_FALSE(voci.exists());
}

// Where the session names no runtime folder (XDG_RUNTIME_DIR), the menu and
// the program it launches print only their own lines, not Qt's notice, and
// leave nothing in the temporary folder: neither a runtime folder nor the
// menu's socket. The folder a session names is left as it is.
TEST_F(ProgrammaE2E, SenzaCartellaRuntimeNessunAvvisoENienteNellaCartellaProvvisoria)
{
    const QTemporaryDir prova;
    ASSERT_TRUE(prova.isValid());
    const QDir provvisoria(prova.filePath(QStringLiteral("tmp")));
    const QString sessione = prova.filePath(QStringLiteral("sessione"));
    ASSERT_TRUE(QDir().mkpath(provvisoria.path()));
    ASSERT_TRUE(QDir().mkpath(sessione));
    ASSERT_TRUE(QFile::setPermissions(sessione, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QFile bus(sessione + QStringLiteral("/bus"));
    ASSERT_TRUE(bus.open(QIODevice::WriteOnly));
    bus.close();

    for (const bool conSessione : {false, true}) {
        SCOPED_TRACE(conSessione ? "XDG_RUNTIME_DIR della sessione" : "XDG_RUNTIME_DIR assente");
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        if (conSessione) ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), sessione);
        ambiente.insert(QStringLiteral("TMPDIR"), provvisoria.path());
        const EsitoProgramma e = EseguiProgramma(Binario(QStringLiteral("bin/gruvola-menu")),
                                                 ArgomentiMenu()
                                                     + QStringList{"--lancia", "frmCancFat", "--attendi-form",
                                                                   "frmCancFat", "--comando", "FINE", "--attendi-fine"},
                                                 cartella->path(), kAttesa, ambiente);
        EXPECT_EQ(e.codice, 0);
        EXPECT_CONTAINS(e.uscita, "programma K1 terminato (codice 0)");
        EXPECT_FALSE(e.uscita.contains(QStringLiteral("XDG_RUNTIME_DIR"))) << e.uscita.toStdString();
        const QStringList rimasti =
            provvisoria.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        EXPECT_TRUE(rimasti.isEmpty()) << rimasti.join(u' ').toStdString();
        EXPECT_TRUE(QFile::exists(bus.fileName()));
    }
}

TEST_F(ProgrammaE2E, SenzaMenuPrincipaleIlProgrammaAvvisaEFinisce)
{
    const EsitoProgramma e = EseguiProgramma(
        Binario(QStringLiteral("bin/cardello-prova")),
        {QStringLiteral("-M"), QStringLiteral("nessun-menu-") + QUuid::createUuid().toString(QUuid::WithoutBraces),
         QStringLiteral("-P"), QStringLiteral("CARDELLO K1"), QStringLiteral("-F"), QStringLiteral("frmCancFat")},
        cartella->path(), kAttesa);
    EXPECT_EQ(e.codice, 1);
    EXPECT_CONTAINS(e.uscita,
                    "Il menu principale non è in esecuzione | Questo programma non può essere eseguito autonomamente");
    // Only that: the start-up ends there, without looking for the suite INI it has not read.
    EXPECT_EQ(e.uscita.count(QStringLiteral("cardello messaggio")), 1) << e.uscita.toStdString();
}

}  // namespace
