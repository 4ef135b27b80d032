#include "tests/support/processoprova.h"
#include "tests/support/righedb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

constexpr int kAttesa = 120000;

// A generated demo company of 2025 with its menu database and suite INI; the
// stand-in menu, without window, launches the program with the export
// dialogs, which the program fills and runs as the user would.
class EsportazioniE2E : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite()
    {
        cartella = new QTemporaryDir;
        const EsitoProgramma demo =
            EseguiProgramma(QStringLiteral(CARDELLO_DEMOGEN),
                            {"--azienda", File("base.db"), "--menu", File("menu.db"), "--documenti", "200", "--anno", "2025"},
                            cartella->path(), kAttesa);
        ASSERT_EQ(demo.codice, 0) << demo.uscita.toStdString();
        QFile ini(File("velmar.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[Parametri Generali]\r\nOrdIniDBase=%1\r\n[Menu]\r\nNomeDB=%2\r\n"
                                 "[Connessioni]\r\nDriveDB=%3\r\n[Base]\r\nDirDB=/\r\nDirCarica=/\r\n")
                      .arg(File("velmar.ini"), File("menu.db"), cartella->path())
                      .toUtf8());
    }
    static void TearDownTestSuite()
    {
        delete cartella;
        cartella = nullptr;
    }
    static QString File(const QString& nome) { return cartella->filePath(nome); }

    static inline QTemporaryDir* cartella = nullptr;
};

TEST_P(EsportazioniE2E, PrimaEstrazioneLanciataDalMenu)
{
    const QString lavoro = QString::fromLatin1(GetParam());
    // Each job on its own copy of the company, which the INI names.
    QFile::remove(File("azienda.db"));
    ASSERT_TRUE(QFile::copy(File("base.db"), File("azienda.db")));
    const QString file = File(lavoro + QStringLiteral(".txt"));
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CARDELLO_E2E_CAMPI"), QStringLiteral("10=31/12/2025;50=") + file);
    const EsitoProgramma e = EseguiProgramma(
        QStringLiteral(CARDELLO_MENU),
        {"--senza-finestra", "--db", File("menu.db"), "--ini", File("velmar.ini"), "--id",
         QUuid::createUuid().toString(QUuid::WithoutBraces), "--data-lavoro", "31/12/2025", "--programma",
         QStringLiteral(CARDELLO_ESPORTAZIONI), "--lancia", lavoro, "--attendi-fine"},
        cartella->path(), kAttesa, ambiente);
    EXPECT_EQ(e.codice, 0);
    EXPECT_CONTAINS(e.uscita, "Elaborazione terminata");
    EXPECT_CONTAINS(e.uscita, "programma K1 terminato (codice 0)");
    const QString tabella = lavoro == QLatin1String("frmTrasfFat") ? QStringLiteral("FatTest") : QStringLiteral("MovPnTesFatt");
    const long segnati = ContaNelDatabase(File("azienda.db"), QStringLiteral("Select Count(*) As n From ") + tabella +
                                                       QStringLiteral(" Where Trasferito = 'S'"));
    const long primaSegnati = ContaNelDatabase(File("base.db"), QStringLiteral("Select Count(*) As n From ") + tabella +
                                                         QStringLiteral(" Where Trasferito = 'S'"));
    const QString scritto = lavoro == QLatin1String("frmTrasfFat") ? File("Mov01.txt") : file;
    EXPECT_TRUE(QFile::exists(scritto)) << scritto.toStdString() << "\n" << e.uscita.toStdString();
    // Something was exported and marked, unless every movement was refused (then the message lists them).
    if (segnati == primaSegnati) EXPECT_CONTAINS(e.uscita, "non trasferiti:");
    else EXPECT_GT(QFileInfo(scritto).size(), 0);
}

INSTANTIATE_TEST_SUITE_P(Lavori, EsportazioniE2E,
                         ::testing::Values("frmTrasfFat", "frmScaMoFat", "frmScaMoFaTeamS", "frmScaMoFaPragma"));

}  // namespace
