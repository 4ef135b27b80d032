/*
 * Checks that a database file can be created and then creates it empty, turning each failure into
 * an ErroreRuntime with an Italian message. VerificaFileNuovo changes nothing on disk;
 * CreaFileNuovo does not rely on it and reports its own system errors, since the folder may change
 * between the two calls.
 */
#include "tools/demogen/filenuovo.h"

#include "platform/util/errore.h"
#include "platform/util/motivosistema.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

ErroreRuntime Errore(const QString& testo)
{
    return ErroreRuntime(0, testo, QStringLiteral("cardello-demogen"));
}

ErroreRuntime NonSiCrea(const QString& file, const QString& cosa, const QString& motivo)
{
    return Errore(QStringLiteral("Impossibile creare il file %1 %2: %3").arg(cosa, file, motivo));
}

}  // namespace

void VerificaFileNuovo(const QString& file, const QString& cosa, bool sovrascrivi)
{
    const QFileInfo info(file);
    if (info.isDir()) throw NonSiCrea(file, cosa, QStringLiteral("è una cartella"));
    if (info.exists() && !sovrascrivi) {
        throw Errore(QStringLiteral("Il file %1 esiste già: usare --sovrascrivi per sostituirlo").arg(file));
    }
    const QFileInfo cartella(info.absolutePath());
    if (!cartella.exists()) {
        throw Errore(QStringLiteral("La cartella %1 non esiste: impossibile creare il file %2 %3")
                         .arg(cartella.filePath(), cosa, file));
    }
    if (!cartella.isDir()) {
        throw Errore(QStringLiteral("%1 non è una cartella: impossibile creare il file %2 %3")
                         .arg(cartella.filePath(), cosa, file));
    }
    // Adding a file to a folder needs both write and search permission on it.
    if (access(QFile::encodeName(cartella.filePath()).constData(), W_OK | X_OK) != 0) {
        throw NonSiCrea(file, cosa, MotivoSistema(errno));
    }
}

void CreaFileNuovo(const QString& file, const QString& cosa, bool sovrascrivi)
{
    const QByteArray percorso = QFile::encodeName(file);
    // ENOENT is accepted because a file that is not there needs no replacing.
    if (sovrascrivi && unlink(percorso.constData()) != 0 && errno != ENOENT) {
        throw Errore(QStringLiteral("Impossibile sostituire il file %1: %2").arg(file, MotivoSistema(errno)));
    }
    // O_EXCL makes the call fail if the path exists, so without `sovrascrivi` an existing file is
    // never opened or emptied, even one that appeared after the check.
    const int descrittore = open(percorso.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descrittore < 0) throw NonSiCrea(file, cosa, MotivoSistema(errno));
    close(descrittore);
}
