#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "tests/support/processoprova.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

constexpr int kAttesa = 120000;

long Conta(const QString& file, const QString& sql)
{
    DbAzienda db;
    const QString conn = db.ApriConnessione(file);
    RecDat rs;
    const QString nome = rs.Open(db, conn, QString(), sql, false, RsSolaLettura);
    const long n = rs.Value(nome, QStringLiteral("n")).toLongLong();
    rs.Close(nome);
    db.ChiudiConnessione(conn);
    return n;
}

// The fields of a job's own beyond the date and the file: the Zucchetti
// shipment number and date and, for AGO Infinity, the registered application.
QString CampiPropri(const QString& lavoro)
{
    if (lavoro == QLatin1String("frmScaMoFaZucchetti")) return QStringLiteral(";80=7;90=31/12/2025");
    if (lavoro == QLatin1String("frmScaMoFaZucc_2016")) return QStringLiteral(";80=7;90=31/12/2025;95=AB");
    return {};
}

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
                            {"--azienda", File("azienda.db"), "--menu", File("menu.db"), "--documenti", "200", "--anno", "2025"},
                            cartella->path(), kAttesa);
        ASSERT_EQ(demo.codice, 0) << demo.uscita.toStdString();
        // The menu names azienda.db; base.db keeps the company as generated.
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
    const QString lavoro = QString::fromLatin1(GetParam());
    // Each job on a fresh copy of the company, under the name the menu gives.
    QFile::remove(File("azienda.db"));
    ASSERT_TRUE(QFile::copy(File("base.db"), File("azienda.db")));
    const QString file = File(lavoro + QStringLiteral(".txt"));
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CARDELLO_E2E_CAMPI"), QStringLiteral("10=31/12/2025;50=") + file + CampiPropri(lavoro));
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
    const long segnati = Conta(File("azienda.db"), QStringLiteral("Select Count(*) As n From ") + tabella +
                                                       QStringLiteral(" Where Trasferito = 'S'"));
    const long primaSegnati = Conta(File("base.db"), QStringLiteral("Select Count(*) As n From ") + tabella +
                                                         QStringLiteral(" Where Trasferito = 'S'"));
    const QString scritto = lavoro == QLatin1String("frmTrasfFat") ? File("Mov01.txt") : file;
    EXPECT_TRUE(QFile::exists(scritto)) << scritto.toStdString() << "\n" << e.uscita.toStdString();
    // Something was exported and marked, unless every movement was refused (then the message lists them).
    if (segnati == primaSegnati) EXPECT_CONTAINS(e.uscita, "non trasferiti:");
    else EXPECT_GT(QFileInfo(scritto).size(), 0);
    // The Zucchetti files: records of one length without line ends, the demo's invoices among them.
    if (lavoro.startsWith(QLatin1String("frmScaMoFaZucc"))) {
        QFile letto(scritto);
        ASSERT_TRUE(letto.open(QIODevice::ReadOnly));
        const QByteArray byte = letto.readAll();
        EXPECT_EQ(byte.size() % (lavoro == QLatin1String("frmScaMoFaZucchetti") ? 200 : 300), 0);
        EXPECT_FALSE(byte.contains('\n') || byte.contains('\r'));
        EXPECT_GT(segnati, primaSegnati);
    }
}

INSTANTIATE_TEST_SUITE_P(Lavori, EsportazioniE2E,
                         ::testing::Values("frmTrasfFat", "frmScaMoFat", "frmScaMoFaTeamS", "frmScaMoFaPragma",
                                           "frmScaMoFaZucchetti", "frmScaMoFaZucc_2016"));

}  // namespace
