// What the PostgreSQL ODBC driver leaves in the log folder of a program that
// connects: nothing, though Debian registers the driver with its
// communication log on; a connect string that asks for the log gets it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// The driver's logs of the process `pid` in the system's temporary folder.
QStringList Registri(const QString& pid)
{
    const passwd* utente = ::getpwuid(::getuid());
    const QString maschera = QStringLiteral("psqlodbc_*%1%2.log").arg(QString::fromLocal8Bit(utente->pw_name), pid);
    QStringList registri;
    for (const QString& nome : QDir(QStringLiteral("/tmp")).entryList({maschera}, QDir::Files))
        registri << QStringLiteral("/tmp/") + nome;
    return registri;
}

// Runs the program on `stringa`: its process id.
QString Connetti(const QString& stringa)
{
    QProcess programma;
    programma.start(QStringLiteral(CARDELLO_REGISTROODBC_PROCESSO), {stringa});
    if (!programma.waitForFinished(60000)) return {};
    const QStringList righe = QString::fromUtf8(programma.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(programma.exitCode(), 0) << righe.join(u' ').toStdString();
    EXPECT_EQ(righe.value(1), QStringLiteral("fine")) << righe.join(u' ').toStdString();
    return righe.value(0);
}

TEST(RegistroDelDriver, UnProgrammaCheSiConnetteNonLasciaIlRegistroDelDriver)
{
    const QString server = qEnvironmentVariable("CARDELLO_ODBC_CONNECT");
    if (server.isEmpty()) GTEST_SKIP() << "CARDELLO_ODBC_CONNECT non impostata";
    const QString pid = Connetti(server);
    ASSERT_FALSE(pid.isEmpty());
    EXPECT_EQ(Registri(pid), QStringList());

    const QString chiesto = Connetti(server + QStringLiteral(";CommLog=1"));
    const QStringList registri = Registri(chiesto);
    EXPECT_EQ(registri.size(), 1);
    for (const QString& registro : registri) QFile::remove(registro);
}

}  // namespace
