#include "tests/support/montaggiofuse.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <csignal>
#include <unistd.h>

namespace {

// Whether `punto` is the mount point of a FUSE file system in this process's mount table.
bool MontataFuse(const QString& punto)
{
    QFile tabella(QStringLiteral("/proc/self/mounts"));
    if (!tabella.open(QIODevice::ReadOnly)) return false;
    const QByteArray cercato = QFile::encodeName(punto);
    for (const QByteArray& riga : tabella.readAll().split('\n')) {
        const QList<QByteArray> campi = riga.split(' ');
        if (campi.size() > 2 && campi.at(1) == cercato && campi.at(2).startsWith("fuse")) return true;
    }
    return false;
}

}  // namespace

MontaggioFuse::MontaggioFuse(const QString& cartella)
{
    if (::geteuid() != 0) {
        m_motivo = "montare una cartella con FUSE richiede l'utente root";
        return;
    }
    if (!QFileInfo::exists(QStringLiteral("/dev/fuse"))) {
        m_motivo = "FUSE non è disponibile (/dev/fuse manca)";
        return;
    }
    const QString bindfs = QStandardPaths::findExecutable(QStringLiteral("bindfs"));
    if (bindfs.isEmpty()) {
        m_motivo = "bindfs non è installato";
        return;
    }
    // In the foreground: the daemon is the process the test starts, and may
    // stop. With the options the README asks of such a share: no cache of
    // names or attributes, so that a file removed beside the mount is gone
    // for the programs on it at once.
    m_demone.start(bindfs,
                   {QStringLiteral("-f"), QStringLiteral("-o"),
                    QStringLiteral("attr_timeout=0,entry_timeout=0,negative_timeout=0"), cartella, m_punto.path()});
    const QDeadlineTimer limite(30000);
    while (!MontataFuse(m_punto.path())) {
        if (limite.hasExpired() || m_demone.waitForFinished(20)) {
            m_motivo =
                "bindfs non riesce a montare la cartella: " + m_demone.readAllStandardError().trimmed().toStdString();
            m_demone.kill();
            m_demone.waitForFinished(10000);
            return;
        }
    }
    m_montata = true;
}

MontaggioFuse::~MontaggioFuse()
{
    Riprendi();
    if (m_montata) QProcess::execute(QStringLiteral("umount"), {m_punto.path()});
    // A mount still in use (a process that keeps a descriptor there) is left to the daemon's end.
    if (m_demone.state() != QProcess::NotRunning && !m_demone.waitForFinished(1000)) {
        m_demone.terminate();
        if (!m_demone.waitForFinished(10000)) m_demone.kill();
        m_demone.waitForFinished(10000);
    }
}

void MontaggioFuse::Sospendi()
{
    if (!m_montata || m_sospesa) return;
    ::kill(static_cast<pid_t>(m_demone.processId()), SIGSTOP);
    m_sospesa = true;
}

void MontaggioFuse::Riprendi()
{
    if (!m_sospesa) return;
    ::kill(static_cast<pid_t>(m_demone.processId()), SIGCONT);
    m_sospesa = false;
}
