#include "platform/data/filesystemdirete.h"

#include <QFile>
#include <QtGlobal>
#include <sys/vfs.h>
#include <utility>

namespace {

std::optional<ReteSimulata>& ReteSimulataDelProcesso()
{
    static std::optional<ReteSimulata> rete;
    return rete;
}

// The magic numbers statfs reports for file systems whose files other
// machines share: network and cluster file systems, and FUSE, under which
// sshfs and most network mounts run (a local FUSE file system only costs the
// write-ahead log's speed).
bool TipoDiRete(quint32 tipo)
{
    static constexpr quint32 tipi[] = {
        0x6969,      // NFS
        0x517B,      // SMB
        0xFF534D42,  // CIFS
        0xFE534D42,  // SMB2
        0x65735546,  // FUSE
        0x5346414F,  // AFS
        0x6B414653,  // kAFS
        0x00C36400,  // Ceph
        0x73757245,  // Coda
        0x564C,      // NCP
        0x01021997,  // 9P
        0x01161970,  // GFS2
        0x7461636F,  // OCFS2
        0x0BD00BD0,  // Lustre
        0x47504653,  // GPFS
        0x20030528,  // OrangeFS
    };
    for (const quint32 t : tipi)
        if (t == tipo) return true;
    return false;
}

}  // namespace

bool SuFileSystemDiRete(const QString& file)
{
    if (ReteSimulataDelProcesso()) return ReteSimulataDelProcesso()->rete;
    struct statfs info = {};
    if (::statfs(QFile::encodeName(file).constData(), &info) != 0) return false;
    return TipoDiRete(static_cast<quint32>(info.f_type));
}

std::optional<ReteSimulata> SimulazioneRete()
{
    return ReteSimulataDelProcesso();
}

FileSystemDiReteSimulato::FileSystemDiReteSimulato(bool rete, bool blocchi)
    : m_rete(ReteSimulataDelProcesso(), ReteSimulata{.rete = rete, .blocchi = !rete || blocchi})
{
}
