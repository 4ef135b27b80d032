#include "tests/support/processoprova.h"
#include "tests/support/righedb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <ostream>

namespace {

constexpr int kAttesa = 120000;

// A job launched from the menu: the fields the user fills ("%1" stands for
// the test's folder), the file it must write there, and the table whose rows
// it marks (none: it marks nothing).
struct CasoE2E {
    const char* lavoro;
    const char* campi;
    const char* scritto;
    const char* tabella;
};

void PrintTo(const CasoE2E& caso, std::ostream* os)
{
    *os << caso.lavoro;
}

// A generated demo company of 2025 with its menu database and suite INI; the
// stand-in menu, without window, launches the program with the export
// dialogs, which the program fills and runs as the user would.
class EsportazioniE2E : public ::testing::TestWithParam<CasoE2E> {
protected:
    static void SetUpTestSuite()
    {
        cartella = new QTemporaryDir;
        const EsitoProgramma demo = EseguiProgramma(
            QStringLiteral(CARDELLO_DEMOGEN),
            {"--azienda", File("azienda.db"), "--menu", File("menu.db"), "--documenti", "200", "--anno", "2025"},
            cartella->path(), kAttesa);
        ASSERT_EQ(demo.codice, 0) << demo.uscita.toStdString();
        // The menu names azienda.db: each job runs on a fresh copy of the company as generated.
        ASSERT_TRUE(QFile::copy(File("azienda.db"), File("base.db")));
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
    const CasoE2E& caso = GetParam();
    // Each job on its own copy of the company, which the menu names.
    QFile::remove(File("azienda.db"));
    ASSERT_TRUE(QFile::copy(File("base.db"), File("azienda.db")));
    const QString scritto = File(QString::fromLatin1(caso.scritto));
    QFile::remove(scritto);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CARDELLO_E2E_CAMPI"), QString::fromLatin1(caso.campi).arg(cartella->path()));
    const EsitoProgramma e = EseguiProgramma(
        QStringLiteral(CARDELLO_MENU),
        {"--senza-finestra", "--db", File("menu.db"), "--ini", File("velmar.ini"), "--id",
         QUuid::createUuid().toString(QUuid::WithoutBraces), "--data-lavoro", "31/12/2025", "--programma",
         QStringLiteral(CARDELLO_ESPORTAZIONI), "--lancia", QString::fromLatin1(caso.lavoro), "--attendi-fine"},
        cartella->path(), kAttesa, ambiente);
    EXPECT_EQ(e.codice, 0);
    EXPECT_CONTAINS(e.uscita, "Elaborazione terminata");
    EXPECT_CONTAINS(e.uscita, "programma K1 terminato (codice 0)");
    EXPECT_TRUE(QFile::exists(scritto)) << scritto.toStdString() << "\n" << e.uscita.toStdString();
    EXPECT_GT(QFileInfo(scritto).size(), 0) << e.uscita.toStdString();
    if (!caso.tabella) return;
    const QString tabella = QString::fromLatin1(caso.tabella);
    const long segnati = ContaNelDatabase(File("azienda.db"), QStringLiteral("Select Count(*) As n From ") + tabella
                                                                  + QStringLiteral(" Where Trasferito = 'S'"));
    const long primaSegnati = ContaNelDatabase(File("base.db"), QStringLiteral("Select Count(*) As n From ") + tabella
                                                                    + QStringLiteral(" Where Trasferito = 'S'"));
    // Every export writes and marks movements of the demo company.
    EXPECT_GT(segnati, primaSegnati) << e.uscita.toStdString();
    // The Zucchetti files: records of one length without line ends, the demo's invoices among them.
    const QString lavoro = QString::fromLatin1(caso.lavoro);
    if (lavoro.startsWith(QLatin1String("frmScaMoFaZucc"))) {
        QFile letto(scritto);
        ASSERT_TRUE(letto.open(QIODevice::ReadOnly));
        const QByteArray byte = letto.readAll();
        EXPECT_EQ(byte.size() % (lavoro == QLatin1String("frmScaMoFaZucchetti") ? 200 : 300), 0);
        EXPECT_FALSE(byte.contains('\n') || byte.contains('\r'));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lavori, EsportazioniE2E,
    ::testing::Values(
        CasoE2E{"frmTrasfFat", "10=31/12/2025;50=%1/frmTrasfFat.txt", "Mov01.txt", "FatTest"},
        CasoE2E{"frmScaMoFat", "10=31/12/2025;50=%1/frmScaMoFat.txt", "frmScaMoFat.txt", "MovPnTesFatt"},
        CasoE2E{"frmScaMoFaTeamS", "10=31/12/2025;50=%1/frmScaMoFaTeamS.txt", "frmScaMoFaTeamS.txt", "MovPnTesFatt"},
        CasoE2E{"frmScaMoFaPragma", "10=31/12/2025;50=%1/frmScaMoFaPragma.txt", "frmScaMoFaPragma.txt", "MovPnTesFatt"},
        CasoE2E{"frmScaMoFaZucchetti", "10=31/12/2025;50=%1/frmScaMoFaZucchetti.txt;80=7;90=31/12/2025",
                "frmScaMoFaZucchetti.txt", "MovPnTesFatt"},
        CasoE2E{"frmScaMoFaZucc_2016", "10=31/12/2025;50=%1/frmScaMoFaZucc_2016.txt;80=7;90=31/12/2025;95=AB",
                "frmScaMoFaZucc_2016.txt", "MovPnTesFatt"},
        CasoE2E{"frmScaMoFaPass", "10=31/12/2025;50=%1", "pnt1_000001.CSV", "MovPnTesFatt"},
        CasoE2E{"frmScAnTenVen", "10=AG1;20=%1", "ARTLIS.AG1", nullptr}),
    [](const ::testing::TestParamInfo<CasoE2E>& caso) { return std::string(caso.param.lavoro); });

}  // namespace
