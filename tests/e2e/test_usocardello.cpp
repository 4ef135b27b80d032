#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct Uscita {
    int codice = -1;
    QString normale;
    QString errori;
};

Uscita Esegui(const QStringList& argomenti, const QProcessEnvironment& ambiente)
{
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.start(QStringLiteral(CARDELLO_PROGRAMMA), argomenti);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// The usage is printed on the terminal without a window: also where the
// screen named cannot be reached, which a program that built its windows
// would stop at.
TEST(UsoCardello, LUsoSiStampaSenzaFinestreEFinisceConZero)
{
    QProcessEnvironment schermoIrraggiungibile = QProcessEnvironment::systemEnvironment();
    schermoIrraggiungibile.remove(QStringLiteral("QT_QPA_PLATFORM"));
    schermoIrraggiungibile.remove(QStringLiteral("WAYLAND_DISPLAY"));
    schermoIrraggiungibile.insert(QStringLiteral("DISPLAY"), QStringLiteral(":nessuno"));
    const struct {
        QStringList argomenti;
        const char* inizio;
        const char* contiene;
    } casi[] = {
        {{"--help"}, "Uso: cardello -M <menu> -P", "cardello --aggiorna-azienda --help"},
        {{"--aggiorna-azienda", "--help"}, "Uso: cardello --aggiorna-azienda", "--registro-wal"},
        {{"--aggiorna-azienda", "--help"}, "Uso: cardello --aggiorna-azienda", "--giornale-rollback"},
        {{"--help"}, "Uso: cardello -M <menu> -P", "--giornale-rollback"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.argomenti.join(u' ').toStdString());
        const Uscita u = Esegui(c.argomenti, schermoIrraggiungibile);
        EXPECT_EQ(u.codice, 0) << u.errori.toStdString();
        EXPECT_TRUE(u.normale.startsWith(QLatin1String(c.inizio))) << u.normale.toStdString();
        EXPECT_TRUE(u.normale.contains(QLatin1String(c.contiene))) << u.normale.toStdString();
        EXPECT_TRUE(u.errori.isEmpty()) << u.errori.toStdString();
    }
}

// Started without its menu, the program says so once and ends with an exit
// code that is not 0; an option it does not know is no request for the usage.
TEST(UsoCardello, SenzaMenuUnSoloMessaggioEUnCodiceDiErrore)
{
    QProcessEnvironment senzaSchermo = QProcessEnvironment::systemEnvironment();
    senzaSchermo.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QStringList casi[] = {{}, {"--aiuto"}, {"--help", "-F", "frmCancFat"}};
    for (const QStringList& argomenti : casi) {
        SCOPED_TRACE(argomenti.join(u' ').toStdString());
        const Uscita u = Esegui(argomenti, senzaSchermo);
        EXPECT_EQ(u.codice, 1);
        EXPECT_FALSE(u.normale.contains(QLatin1String("Uso:"))) << u.normale.toStdString();
        const QString tutto = u.normale + u.errori;
        EXPECT_EQ(tutto.count(QStringLiteral("cardello messaggio")), 1) << tutto.toStdString();
        EXPECT_TRUE(tutto.contains(QStringLiteral("Il menu principale non è in esecuzione"))) << tutto.toStdString();
    }
}

}  // namespace
