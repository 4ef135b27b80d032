#pragma once

#include "platform/util/valoreprovvisorio.h"

#include <QString>
#include <optional>

// True when `file` lies on a network file system (NFS, SMB/CIFS, AFS, Ceph,
// 9P, a FUSE mount such as sshfs, ...), read from the file system the kernel
// reports for it.
bool SuFileSystemDiRete(const QString& file);

// What a test makes every file look like (FileSystemDiReteSimulato).
struct ReteSimulata {
    bool rete = false;    // on a network file system
    bool blocchi = true;  // a share that carries SQLite's locks between the programs' ways to the file
};
// The simulation in force; none outside a test.
std::optional<ReteSimulata> SimulazioneRete();

// For the tests: while it lives, SuFileSystemDiRete answers `rete` for every
// file, and a file on the network is reached through a share that carries
// SQLite's locks, or, without `blocchi`, through one that does not (a FUSE
// mount, SMB with nobrl): see viaalfile.h.
class FileSystemDiReteSimulato {
public:
    explicit FileSystemDiReteSimulato(bool rete, bool blocchi = true);

private:
    ValoreProvvisorio<std::optional<ReteSimulata>> m_rete;
};
