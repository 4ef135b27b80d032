#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

struct Esito {
    int codice = -1;
    QString uscita;
};

Esito Esegui(const QString& programma, const QStringList& argomenti, const QString& cartella,
             const QProcessEnvironment& ambiente = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setWorkingDirectory(cartella);
    p.setProcessEnvironment(ambiente);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programma, argomenti);
    const bool finito = p.waitForFinished(120000);
    if (!finito) p.kill();
    EXPECT_TRUE(finito) << programma.toStdString() << " non è terminato";
    return {p.exitCode(), QString::fromUtf8(p.readAll())};
}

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

#define EXPECT_CONTAINS(testo, parte) \
    EXPECT_TRUE((testo).contains(parte)) << "manca: " << QString(parte).toStdString() << "\n" << (testo).toStdString()

// A generated demo company of 2025 with its menu database and suite INI; the
// stand-in menu, without window, launches the program with the purge dialogs,
// whose fields and buttons the program works as the user would.
TEST(CancellazioneE2E, UnaCancellazioneLanciataDalMenu)
{
    QTemporaryDir cartella;
    const auto file = [&](const QString& nome) { return cartella.filePath(nome); };
    const Esito demo = Esegui(QStringLiteral(CARDELLO_DEMOGEN),
                              {"--azienda", file("azienda.db"), "--menu", file("menu.db"), "--documenti", "200", "--anno", "2025"},
                              cartella.path());
    ASSERT_EQ(demo.codice, 0) << demo.uscita.toStdString();
    {
        // The demo leaves interrupted invoice jobs, whose locks would refuse the purge.
        DbAzienda db;
        const QString conn = db.ApriConnessione(file("azienda.db"));
        db.Execute(conn, QStringLiteral("DELETE FROM LockGest"));
        db.ChiudiConnessione(conn);
    }
    QFile ini(file("velmar.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[Parametri Generali]\r\nOrdIniDBase=%1\r\n[Menu]\r\nNomeDB=%2\r\n")
                  .arg(file("velmar.ini"), file("menu.db"))
                  .toUtf8());
    ini.close();
    const long fatture = Righe(file("azienda.db"), QStringLiteral("FatTest"));
    const long ddt = Righe(file("azienda.db"), QStringLiteral("DdtTest"));
    ASSERT_GT(fatture, 0);

    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CARDELLO_E2E_CAMPI"), QStringLiteral("110=2025;112=;5=;OptCanc=0"));
    const Esito e = Esegui(QStringLiteral(CARDELLO_MENU),
                           {"--senza-finestra", "--db", file("menu.db"), "--ini", file("velmar.ini"), "--id",
                            QUuid::createUuid().toString(QUuid::WithoutBraces), "--data-lavoro", "15/03/2026",
                            "--programma", QStringLiteral(CARDELLO_CANCELLAZIONE), "--lancia", "frmCancFat",
                            "--attendi-fine"},
                           cartella.path(), ambiente);
    EXPECT_EQ(e.codice, 0);
    EXPECT_CONTAINS(e.uscita, "Confermi cancellazione delle fatture? -> &Ok");
    EXPECT_CONTAINS(e.uscita, "Elaborazione terminata -> &Ok");
    EXPECT_CONTAINS(e.uscita, "programma K1 terminato (codice 0)");
    for (const char* tabella : {"FatTest", "FatDett", "FatLiv", "FatMatr", "FatSpese", "FatScadenze", "FatTestFe"})
        EXPECT_EQ(Righe(file("azienda.db"), QString::fromLatin1(tabella)), 0) << tabella;
    EXPECT_EQ(Righe(file("azienda.db"), QStringLiteral("DdtTest")), ddt);
}

}  // namespace
