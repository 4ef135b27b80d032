#include "platform/data/dbazienda.h"
#include "tests/support/processoprova.h"
#include "tests/support/righedb.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

constexpr int kAttesa = 120000;

void Esegui(const QString& file, const QString& sql)
{
    DbAzienda db;
    const QString conn = db.ApriConnessione(file);
    db.Execute(conn, sql);
    db.ChiudiConnessione(conn);
}

// The stand-in menu without window runs a job of the program with the DDT
// dialogs on the company `azienda`, the user's hand filling `campi`.
EsitoProgramma Lancia(const QTemporaryDir& cartella, const QString& azienda, const QString& lavoro,
                      const QString& campi)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CARDELLO_E2E_CAMPI"), campi);
    return EseguiProgramma(
        QStringLiteral(CARDELLO_MENU),
        {"--senza-finestra", "--db", cartella.filePath("menu.db"), "--ini", cartella.filePath("velmar.ini"), "--id",
         QUuid::createUuid().toString(QUuid::WithoutBraces), "--data-lavoro", "31/12/2025", "--programma",
         QStringLiteral(CARDELLO_DDT), "--imposta", "NomeDBAzie=" + azienda, "--lancia", lavoro, "--attendi-fine"},
        cartella.path(), kAttesa, ambiente);
}

// A demo company of 2025 exports its DDTs to a file, which a second company
// (a copy of the first, so that every code is known there) loads as new DDTs.
TEST(ScambioDdtE2E, ScaricoDaUnaDittaECaricamentoInUnAltra)
{
    QTemporaryDir cartella;
    const EsitoProgramma demo = CreaAziendaDemo(QStringLiteral(CARDELLO_DEMOGEN), cartella.path(), 60, 2025);
    ASSERT_EQ(demo.codice, 0) << demo.uscita.toStdString();
    const QString a = cartella.filePath("azienda.db");
    const QString b = cartella.filePath("ricevente.db");
    ASSERT_TRUE(QFile::copy(a, b));
    // The demo leaves interrupted DDT jobs, whose locks would refuse the export.
    Esegui(a, QStringLiteral("DELETE FROM LockGest WHERE Tipo = 'D'"));
    const QString file = cartella.filePath("Scambio.Ddt");
    const QString trasferiti = QStringLiteral("SELECT COUNT(*) AS n FROM DdtTest WHERE Trasferito = 'S'");
    const long giaTrasferiti = ContaNelDatabase(a, trasferiti);

    const EsitoProgramma scarico =
        Lancia(cartella, a, QStringLiteral("frmScarDDt"), QStringLiteral("20=31/12/2025;30=") + file);
    EXPECT_EQ(scarico.codice, 0) << scarico.uscita.toStdString();
    EXPECT_CONTAINS(scarico.uscita, "Confermi lo scaricamento dei DDT? -> &Ok");
    ASSERT_TRUE(QFile::exists(file)) << scarico.uscita.toStdString();
    QFile letto(file);
    ASSERT_TRUE(letto.open(QIODevice::ReadOnly));
    long testate = 0;
    while (!letto.atEnd()) testate += letto.readLine().startsWith("T\t") ? 1 : 0;
    letto.close();
    ASSERT_GT(testate, 0);
    EXPECT_EQ(ContaNelDatabase(a, trasferiti), giaTrasferiti + testate);

    const long primaB = ContaNelDatabase(b, QStringLiteral("SELECT COUNT(*) AS n FROM DdtTest"));
    const long bloccatiB = ContaNelDatabase(b, QStringLiteral("SELECT COUNT(*) AS n FROM LockGest"));
    const EsitoProgramma carico = Lancia(cartella, b, QStringLiteral("frmCarDdt"), QStringLiteral("10=") + file);
    EXPECT_EQ(carico.codice, 0) << carico.uscita.toStdString();
    EXPECT_CONTAINS(carico.uscita, QStringLiteral("DDT caricati: %1, già caricati e saltati: 0 -> &Ok").arg(testate));
    EXPECT_FALSE(carico.uscita.contains("Caricamento interrotto")) << carico.uscita.toStdString();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(QFile::exists(file + QStringLiteral(".old")));
    EXPECT_EQ(ContaNelDatabase(b, QStringLiteral("SELECT COUNT(*) AS n FROM DdtTest")), primaB + testate);
    EXPECT_EQ(ContaNelDatabase(b, QStringLiteral("SELECT COUNT(*) AS n FROM LockGest")), bloccatiB);
    EXPECT_EQ(ContaNelDatabase(b, QStringLiteral("SELECT COUNT(*) AS n FROM DdtDettApp")), 0);
    // Every DDT written has its detail rows in the receiving company as well.
    EXPECT_EQ(ContaNelDatabase(
                  b, QStringLiteral("SELECT COUNT(*) AS n FROM DdtTest t WHERE NOT EXISTS (SELECT 1 FROM DdtDett d "
                                    "WHERE d.Anno = t.Anno AND d.NumRif = t.NumRif)")),
              ContaNelDatabase(
                  a, QStringLiteral("SELECT COUNT(*) AS n FROM DdtTest t WHERE NOT EXISTS (SELECT 1 FROM DdtDett d "
                                    "WHERE d.Anno = t.Anno AND d.NumRif = t.NumRif)")));
}

}  // namespace
