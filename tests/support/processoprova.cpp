/*
 * Runs other programs to their end for the tests and hands back their exit code and text. Both the
 * demo generator and the menu go through EseguiProgramma, which bounds the wait. CreaAziendaDemo
 * comes first on a folder: it leaves there the menu.db and velmar.ini that LanciaDalMenu passes
 * on.
 */
#include "tests/support/processoprova.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUuid>

EsitoProgramma EseguiProgramma(const QString& programma, const QStringList& argomenti, const QString& cartella,
                               int attesaMs, const QProcessEnvironment& ambiente)
{
    QProcess p;
    p.setWorkingDirectory(cartella);
    p.setProcessEnvironment(ambiente);
    // Unmerged, readAll below would return the standard output only.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programma, argomenti);
    // False also when the program could not be started, so a wrong path fails the test here just
    // as a timeout does.
    const bool finito = p.waitForFinished(attesaMs);
    if (!finito) p.kill();
    EXPECT_TRUE(finito) << programma.toStdString() << " non è terminato";
    return {p.exitCode(), QString::fromUtf8(p.readAll())};
}

// A generator that ends with an error code does not fail the test here, and the INI is written all
// the same: callers tell from `codice`.
EsitoProgramma CreaAziendaDemo(const QString& generatore, const QString& cartella, const QStringList& opzioni)
{
    const QDir dir(cartella);
    const EsitoProgramma esito =
        EseguiProgramma(generatore,
                        QStringList{QStringLiteral("--azienda"), dir.filePath(QStringLiteral("azienda.db")),
                                    QStringLiteral("--menu"), dir.filePath(QStringLiteral("menu.db"))}
                            + opzioni,
                        cartella, 300000);
    QFile ini(dir.filePath(QStringLiteral("velmar.ini")));
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
    // OrdIniDBase names this same INI. The two-argument arg() fills both places in one pass, so a
    // "%2" inside the folder's path is not replaced in turn.
    ini.write(QStringLiteral("[Parametri Generali]\r\nOrdIniDBase=%1\r\n[Menu]\r\nNomeDB=%2\r\n")
                  .arg(dir.filePath(QStringLiteral("velmar.ini")), dir.filePath(QStringLiteral("menu.db")))
                  .toUtf8());
    return esito;
}

// 40 and 2025 become "--documenti 40 --anno 2025".
EsitoProgramma CreaAziendaDemo(const QString& generatore, const QString& cartella, int documenti, int anno)
{
    return CreaAziendaDemo(
        generatore, cartella,
        {QStringLiteral("--documenti"), QString::number(documenti), QStringLiteral("--anno"), QString::number(anno)});
}

// The id is new at each call while the work date stays 15/03/2026, whatever the day of the run.
EsitoProgramma LanciaDalMenu(const QString& menu, const QString& programma, const QString& lavoro,
                             const QString& cartella, int attesaMs, const QProcessEnvironment& ambiente)
{
    const QDir dir(cartella);
    return EseguiProgramma(
        menu,
        {QStringLiteral("--senza-finestra"), QStringLiteral("--db"), dir.filePath(QStringLiteral("menu.db")),
         QStringLiteral("--ini"), dir.filePath(QStringLiteral("velmar.ini")), QStringLiteral("--id"),
         QUuid::createUuid().toString(QUuid::WithoutBraces), QStringLiteral("--data-lavoro"),
         QStringLiteral("15/03/2026"), QStringLiteral("--programma"), programma, QStringLiteral("--lancia"), lavoro,
         QStringLiteral("--attendi-fine")},
        cartella, attesaMs, ambiente);
}
