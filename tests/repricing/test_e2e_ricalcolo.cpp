#include "platform/data/dbazienda.h"
#include "tests/support/processoprova.h"
#include "tests/support/righedb.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int kAttesa = 300000;

// A generated demo company; the stand-in menu, without window, launches the
// program with the price recalculation, whose fields and buttons the program
// works as the user would.
TEST(RicalcoloE2E, UnRicalcoloLanciatoDalMenu)
{
    QTemporaryDir cartella;
    const auto file = [&](const QString& nome) { return cartella.filePath(nome); };
    const EsitoProgramma demo = CreaAziendaDemo(QStringLiteral(CARDELLO_DEMOGEN), cartella.path(), 200, 2025);
    ASSERT_EQ(demo.codice, 0) << demo.uscita.toStdString();
    const QString stampate = QStringLiteral(
        "SELECT SUM(d.ValTotale) AS n FROM FatDett d INNER JOIN FatTest t ON t.Anno = d.Anno"
        " AND t.NumRif = d.NumRif WHERE t.Stato IS NOT NULL");
    const QString senzaTotali =
        QStringLiteral("SELECT COUNT(*) AS n FROM FatTest WHERE Stato IS NULL AND TotDocum IS NULL");
    const double primaStampate = NumeroNelDatabase(file("azienda.db"), stampate);
    {
        DbAzienda db;
        const QString conn = db.ApriConnessione(file("azienda.db"));
        db.Execute(conn, QStringLiteral("UPDATE FatTest SET TotDocum = NULL WHERE Stato IS NULL"));
        db.ChiudiConnessione(conn);
    }
    ASSERT_GT(NumeroNelDatabase(file("azienda.db"), senzaTotali), 0);

    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CARDELLO_E2E_CAMPI"), QStringLiteral("CheDdt=1;CheFatture=1"));
    const EsitoProgramma e = LanciaDalMenu(QStringLiteral(CARDELLO_MENU), QStringLiteral(CARDELLO_RICALCOLO),
                                           QStringLiteral("frmRicalcPrezDdtFat"), cartella.path(), kAttesa, ambiente);
    EXPECT_EQ(e.codice, 0);
    EXPECT_CONTAINS(e.uscita, "Confermare ricalcolo dei prezzi -> &Sì");
    EXPECT_CONTAINS(e.uscita, "Elaborazione terminata -> &Ok");
    EXPECT_CONTAINS(e.uscita, "programma K1 terminato (codice 0)");
    // Every unprinted invoice got its totals again; printed ones were not touched.
    EXPECT_EQ(NumeroNelDatabase(file("azienda.db"), senzaTotali), 0);
    EXPECT_DOUBLE_EQ(NumeroNelDatabase(file("azienda.db"), stampate), primaStampate);
    // A row and its level rows still agree: the row's value is the sum of theirs.
    for (const char* famiglia : {"Fat", "Ddt"}) {
        EXPECT_EQ(
            NumeroNelDatabase(
                file("azienda.db"),
                QStringLiteral("SELECT COUNT(*) AS n FROM %1Dett d WHERE ABS(d.ValTotale - (SELECT SUM(l.ValTotale)"
                               " FROM %1Liv l WHERE l.Anno = d.Anno AND l.NumRif = d.NumRif AND l.RigLiv = "
                               "d.RigLiv)) > 0.001")
                    .arg(QLatin1String(famiglia))),
            0)
            << famiglia;
    }
}

}  // namespace
