#include "app/cardello/processiconilfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString NomeUtente(uid_t uid)
{
    if (const passwd* utente = ::getpwuid(uid)) return QString::fromLocal8Bit(utente->pw_name);
    return QString::number(uid);
}

QString RigaDiComando(const QString& processo)
{
    QFile file(processo + QStringLiteral("/cmdline"));
    QString riga;
    if (file.open(QIODevice::ReadOnly)) riga = QString::fromLocal8Bit(file.readAll().replace('\0', ' ')).trimmed();
    if (!riga.isEmpty()) return riga;
    QFile nome(processo + QStringLiteral("/comm"));
    if (nome.open(QIODevice::ReadOnly)) return QString::fromLocal8Bit(nome.readAll()).trimmed();
    return QString();
}

}  // namespace

QList<ProcessoConIlFile> ProcessiConIlFile(const QString& file)
{
    const QString percorso = QFileInfo(file).canonicalFilePath();
    if (percorso.isEmpty()) return {};
    const QStringList cercati = {percorso, percorso + QStringLiteral("-journal")};
    const QString proprio = QString::number(::getpid());
    QList<ProcessoConIlFile> trovati;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numero = false;
        const long long valore = pid.toLongLong(&numero);
        if (!numero || pid == proprio) continue;
        const QString processo = proc.filePath(pid);
        // Unreadable for this user, or ended meanwhile: nothing to name.
        const QDir descrittori(processo + QStringLiteral("/fd"));
        for (const QString& fd : descrittori.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
            if (!cercati.contains(QFile::symLinkTarget(descrittori.filePath(fd)))) continue;
            struct stat info = {};
            const bool letto = ::stat(QFile::encodeName(processo).constData(), &info) == 0;
            trovati.append({.pid = valore,
                            .nome = RigaDiComando(processo),
                            .utente = letto ? NomeUtente(info.st_uid) : QString()});
            break;
        }
    }
    return trovati;
}
