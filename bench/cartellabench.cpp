/*
 * Chooses the folder for a benchmark's company and keeps it for the process, judging memory or
 * disk by the file system's type. ScegliCartellaBench should run first: until then the other
 * functions fall back on the system's temporary folder, unchecked.
 */
#include "bench/cartellabench.h"

#include <QDir>
#include <QStorageInfo>

namespace {

QString g_cartella;
bool g_memoria = false;

bool InMemoria(const QString& cartella)
{
    const QByteArray tipo = QStorageInfo(cartella).fileSystemType();
    return tipo == "tmpfs" || tipo == "ramfs";
}

}  // namespace

QString ScegliCartellaBench(bool memoria)
{
    g_memoria = memoria;
    if (memoria) {
        g_cartella = QStringLiteral("/dev/shm");
        // The folder must exist and really be in memory; a /dev/shm on a disk is refused.
        if (!QDir(g_cartella).exists() || !InMemoria(g_cartella))
            return QStringLiteral("--memoria chiede /dev/shm in memoria, che questo sistema non ha");
        return {};
    }
    g_cartella = QDir::tempPath();
    if (InMemoria(g_cartella)) g_cartella = QStringLiteral("/var/tmp");
    // Tests the final choice, so it also catches a /var/tmp that is missing or itself in memory.
    if (!QDir(g_cartella).exists() || InMemoria(g_cartella))
        return QStringLiteral("Nessuna cartella temporanea su disco (né %1 né /var/tmp)").arg(QDir::tempPath());
    return {};
}

bool CartellaBenchInMemoria()
{
    return g_memoria;
}

QString ModelloCartellaBench(const QString& nome)
{
    const QString cartella = g_cartella.isEmpty() ? QDir::tempPath() : g_cartella;
    return cartella + u'/' + nome + QStringLiteral("-XXXXXX");
}

QString DescriviCartellaBench()
{
    const QString cartella = g_cartella.isEmpty() ? QDir::tempPath() : g_cartella;
    return QStringLiteral("Azienda SQLite %1, in %2 (%3)")
        .arg(g_memoria ? QStringLiteral("in memoria") : QStringLiteral("su disco"), cartella,
             QString::fromLatin1(QStorageInfo(cartella).fileSystemType()));
}
