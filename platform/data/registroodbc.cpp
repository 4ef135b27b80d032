#include "platform/data/registroodbc.h"

#include "platform/data/attributiodbc.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStringList>
#include <cstdlib>
#include <odbcinst.h>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace {

// The sections of the driver's own settings in odbcinst.ini, where its log folder is.
const char* const kSezioniDriver[] = {"PostgreSQL Unicode", "PostgreSQL ANSI"};

struct StatoRegistro {
    QMutex mutex;
    bool chiesto = false;  // a connection of the process asked for the log: it stays
    bool armato = false;   // the removal at the end is registered
};

StatoRegistro& RegistroDelProcesso()
{
    static auto* stato = new StatoRegistro();
    return *stato;
}

// The value of `chiave` in the section `sezione` of the ODBC file `file`
// (odbc.ini: the user's, then the system's; odbcinst.ini); empty when absent.
QString ValoreIni(const char* sezione, const char* chiave, const char* file)
{
    char valore[512] = {};
    SQLGetPrivateProfileString(sezione, chiave, "", valore, sizeof valore, file);
    return QString::fromUtf8(valore).trimmed();
}

// Removes the driver's logs of this process: psqlodbc_<program>_<user><pid>.log
// in its log folder (the system's temporary folder unless its settings name one).
void TogliRegistri()
{
    {
        const QMutexLocker blocco(&RegistroDelProcesso().mutex);
        if (RegistroDelProcesso().chiesto) return;
    }
    const passwd* utente = ::getpwuid(::getuid());
    const QString maschera = QStringLiteral("psqlodbc_*%1%2.log")
                                 .arg(utente ? QString::fromLocal8Bit(utente->pw_name) : QString())
                                 .arg(::getpid());
    QStringList cartelle{QStringLiteral("/tmp")};
    for (const char* sezione : kSezioniDriver) {
        const QString cartella = ValoreIni(sezione, "Logdir", "odbcinst.ini");
        if (!cartella.isEmpty()) cartelle << cartella;
    }
    for (const QString& cartella : cartelle)
        for (const QString& nome : QDir(cartella).entryList({maschera}, QDir::Files))
            QFile::remove(QDir(cartella).filePath(nome));
}

}  // namespace

QString ConRegistroOdbcSpento(const QString& stringa)
{
    QString driver;
    QString origine;
    std::optional<QString> registro;  // what the string or the data source's entry sets
    for (const AttributoOdbc& a : AttributiOdbc(stringa)) {
        // The log, under its name or the driver's short one.
        if (a.nome == QLatin1String("COMMLOG") || a.nome == QLatin1String("B3")) registro = a.valore;
        if (a.nome == QLatin1String("DRIVER")) driver = a.valore;
        if (a.nome == QLatin1String("DSN")) origine = a.valore;
    }
    if (!origine.isEmpty()) {
        const QByteArray nome = origine.toUtf8();
        const QString dellOrigine = ValoreIni(nome.constData(), "CommLog", "odbc.ini");
        if (!registro && !dellOrigine.isEmpty()) registro = dellOrigine;
        if (driver.isEmpty()) driver = ValoreIni(nome.constData(), "Driver", "odbc.ini");
    }
    if (!DriverPostgres(driver)) return stringa;
    StatoRegistro& stato = RegistroDelProcesso();
    const QMutexLocker blocco(&stato.mutex);
    if (registro && registro->toInt() != 0) {
        stato.chiesto = true;
        return stringa;
    }
    if (!stato.armato) stato.armato = std::atexit(TogliRegistri) == 0;
    return registro ? stringa : ConAttributoOdbc(stringa, QStringLiteral("CommLog=0"));
}
