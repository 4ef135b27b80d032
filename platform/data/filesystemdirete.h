#pragma once

#include "platform/util/valoreprovvisorio.h"

#include <QString>
#include <optional>

// True when `file` lies on a network file system (NFS, SMB/CIFS, AFS, Ceph,
// 9P, a FUSE mount such as sshfs, ...), read from the file system the kernel
// reports for it.
bool SuFileSystemDiRete(const QString& file);

// For the tests: while it lives, SuFileSystemDiRete answers `rete` for every file.
class FileSystemDiReteSimulato {
public:
    explicit FileSystemDiReteSimulato(bool rete);

private:
    ValoreProvvisorio<std::optional<bool>> m_rete;
};
