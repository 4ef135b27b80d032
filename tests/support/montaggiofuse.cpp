#include "tests/support/montaggiofuse.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <unistd.h>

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
    QProcess monta;
    monta.start(bindfs, {cartella, m_punto.path()});
    if (!monta.waitForFinished(30000) || monta.exitCode() != 0) {
        m_motivo = "bindfs non riesce a montare la cartella: " + monta.readAllStandardError().trimmed().toStdString();
        return;
    }
    m_montata = true;
}

MontaggioFuse::~MontaggioFuse()
{
    if (m_montata) QProcess::execute(QStringLiteral("umount"), {m_punto.path()});
}
