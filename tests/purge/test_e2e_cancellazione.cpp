#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "tests/support/processoprova.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// How long a program of the test may run.
constexpr int kAttesa = 120000;

// The rows of a table, optionally of one year.
long Righe(const QString& file, const QString& tabella, const QString& dove = QString())
{
    DbAzienda db;
    const QString conn = db.ApriConnessione(file);
    RecDat rs;
    const QString nome = rs.Open(db, conn, QString(), QStringLiteral("SELECT COUNT(*) AS n FROM ") + tabella + dove,
                                 false, RsSolaLettura);
    const long n = rs.Value(nome, QStringLiteral("n")).toLongLong();
    rs.Close(nome);
    db.ChiudiConnessione(conn);
    return n;
}

// A generated demo company of 2025 with its menu database and suite INI; the
// stand-in menu, without window, launches the program with the purge dialogs,
// whose fields and buttons the program works as the user would.
TEST(CancellazioneE2E, UnaCancellazioneLanciataDalMenu)
{
    QTemporaryDir cartella;
    const auto file = [&](const QString& nome) { return cartella.filePath(nome); };
    const EsitoProgramma demo = CreaAziendaDemo(QStringLiteral(CARDELLO_DEMOGEN), cartella.path(), 200, 2025);
    ASSERT_EQ(demo.codice, 0) << demo.uscita.toStdString();
    {
        // The demo leaves interrupted invoice jobs, whose locks would refuse the purge.
        DbAzienda db;
        const QString conn = db.ApriConnessione(file("azienda.db"));
        db.Execute(conn, QStringLiteral("DELETE FROM LockGest"));
        db.ChiudiConnessione(conn);
    }
    const long fatture = Righe(file("azienda.db"), QStringLiteral("FatTest"));
    const long ddt = Righe(file("azienda.db"), QStringLiteral("DdtTest"));
    ASSERT_GT(fatture, 0);

    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CARDELLO_E2E_CAMPI"), QStringLiteral("110=2025;112=;5=;OptCanc=0"));
    const EsitoProgramma e = LanciaDalMenu(QStringLiteral(CARDELLO_MENU), QStringLiteral(CARDELLO_CANCELLAZIONE),
                                           QStringLiteral("frmCancFat"), cartella.path(), kAttesa, ambiente);
    EXPECT_EQ(e.codice, 0);
    EXPECT_CONTAINS(e.uscita, "Confermi cancellazione delle fatture? -> &Ok");
    EXPECT_CONTAINS(e.uscita, "Elaborazione terminata -> &Ok");
    EXPECT_CONTAINS(e.uscita, "programma K1 terminato (codice 0)");
    for (const char* tabella : {"FatTest", "FatDett", "FatLiv", "FatMatr", "FatSpese", "FatScadenze", "FatTestFe"})
        EXPECT_EQ(Righe(file("azienda.db"), QString::fromLatin1(tabella)), 0) << tabella;
    EXPECT_EQ(Righe(file("azienda.db"), QStringLiteral("DdtTest")), ddt);
}

}  // namespace
