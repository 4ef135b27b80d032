/*
 * Walks the numeric folders of /proc and compares the open descriptors of each other process with
 * the resolved path of a file and of its rollback journal. DescrittoriDi has three answers, so
 * that a process whose descriptors cannot be read clears tuttiVisti instead of passing for one
 * without the file. An empty list therefore proves that nobody holds the file only when tuttiVisti
 * is true.
 */
#include "app/cardello/processiconilfile.h"

#include "platform/data/processopresente.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <dirent.h>
#include <memory>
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
    // The arguments in cmdline are separated by NUL bytes: "sshd\0-D\0" is shown as "sshd -D".
    // Kernel threads have it empty and fall through to comm.
    if (file.open(QIODevice::ReadOnly)) riga = QString::fromLocal8Bit(file.readAll().replace('\0', ' ')).trimmed();
    if (!riga.isEmpty()) return riga;
    QFile nome(processo + QStringLiteral("/comm"));
    if (nome.open(QIODevice::ReadOnly)) return QString::fromLocal8Bit(nome.readAll()).trimmed();
    return QString();
}

// What the descriptors of one process tell.
enum class Descrittori {
    ConIlFile,   // one of them is the file
    SenzaFile,   // none is, or the process ended meanwhile
    NonVisibili  // this user may not read them
};

Descrittori DescrittoriDi(const QString& processo, const QStringList& cercati)
{
    const QString cartella = processo + QStringLiteral("/fd");
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(QFile::encodeName(cartella).constData()), ::closedir);
    // A process may end between the listing and this call, which is no obstacle; another failure,
    // such as a denied permission, leaves its files unknown.
    if (!dir) return errno == ENOENT || errno == ESRCH ? Descrittori::SenzaFile : Descrittori::NonVisibili;
    while (const dirent* voce = ::readdir(dir.get())) {
        const QString fd = QFile::decodeName(voce->d_name);
        if (fd.startsWith(u'.')) continue;
        // Descriptors of sockets and pipes link to texts such as "socket:[123]", which match
        // neither path.
        if (cercati.contains(QFile::symLinkTarget(cartella + u'/' + fd))) return Descrittori::ConIlFile;
    }
    return Descrittori::SenzaFile;
}

}  // namespace

ProcessiDelFile ProcessiConIlFile(const QString& file)
{
    ProcessiDelFile trovati;
    trovati.tuttiVisti = ProcPropria();
    // The links under fd show resolved paths, so a path through a symbolic link would never match.
    // The result is empty when the file does not exist.
    const QString percorso = QFileInfo(file).canonicalFilePath();
    const QStringList cercati = {percorso, percorso + QStringLiteral("-journal")};
    const QString proprio = QString::number(::getpid());
    bool primoVisto = false;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numero = false;
        const long long valore = pid.toLongLong(&numero);
        if (!numero) continue;
        // Noted before this program skips itself, so it also counts when this program is process
        // 1, as in a container.
        if (valore == 1) primoVisto = true;
        if (pid == proprio) continue;
        const QString processo = proc.filePath(pid);
        // Without a resolved path nothing is searched for, not even a bare "-journal", but the
        // visibility of each process is still established.
        const Descrittori descrittori = DescrittoriDi(processo, percorso.isEmpty() ? QStringList() : cercati);
        if (descrittori == Descrittori::NonVisibili) {
            trovati.tuttiVisti = false;
            continue;
        }
        if (descrittori != Descrittori::ConIlFile) continue;
        struct stat info = {};
        const bool letto = ::stat(QFile::encodeName(processo).constData(), &info) == 0;
        trovati.processi.append(
            {.pid = valore, .nome = RigaDiComando(processo), .utente = letto ? NomeUtente(info.st_uid) : QString()});
    }
    trovati.tuttiVisti = trovati.tuttiVisti && primoVisto;
    return trovati;
}
