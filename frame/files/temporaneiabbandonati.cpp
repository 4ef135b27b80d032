/*
 * Uses flock to tell a temporary file in use from one left behind: the system drops the lock when
 * its process ends, even if killed. Both functions lock through Blocca, one waiting, the other
 * not.
 */
#include "frame/files/temporaneiabbandonati.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

int Blocca(const QString& percorso, int modo)
{
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::flock(fd, modo) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

int BloccaTemporaneo(const QString& temporaneo)
{
    // Without LOCK_NB this waits while another descriptor holds the lock.
    return Blocca(temporaneo, LOCK_EX);
}

void RimuoviTemporaneiAbbandonati(const QString& destinazione, const QDateTime& inizio)
{
    const QFileInfo info(destinazione);
    // For "dati.txt" this matches ".dati.txt.a1B2c3.tmp"; the name is escaped so that its dots
    // match only dots.
    const QRegularExpression nome(QStringLiteral("^\\.") + QRegularExpression::escape(info.fileName())
                                  + QStringLiteral("\\.[A-Za-z0-9]{6}\\.tmp$"));
    const QDir cartella = info.absoluteDir();
    const QFileInfoList candidati =
        cartella.entryInfoList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& candidato : candidati) {
        if (!nome.match(candidato.fileName()).hasMatch() || candidato.lastModified() >= inizio) continue;
        // A lock still held is a run still writing: its file stays.
        const int fd = Blocca(candidato.absoluteFilePath(), LOCK_EX | LOCK_NB);
        if (fd < 0) continue;
        // Removed before the descriptor is closed, so the lock is still held while the name goes.
        QFile::remove(candidato.absoluteFilePath());
        ::close(fd);
    }
}
