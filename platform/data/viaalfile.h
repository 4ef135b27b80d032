#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

// How a program reaches a company file, and whether SQLite's locks taken
// that way reach the programs that reach the file another way.
//
// SQLite orders the programs that write one file by locks on its bytes; the
// fence of a stalled program (sessioneazienda.h) and the claim of a job rest
// on that order. The locks are kept by the kernel that serves the file to
// the program: programs that reach the file the same way (the local path of
// the computer that holds it, or one mount on one computer) always share
// them; two ways (two computers, two mounts of one computer, a mount and the
// local path) share them only through a share that carries byte-range locks
// to the file's own computer: SMB/CIFS with byte-range locks, NFS with its
// lock service. A FUSE mount (sshfs, bindfs) keeps them on its own side, as
// SMB with `nobrl` and NFS with `nolock` or `local_lock=posix|all` do: there
// each side takes the other's rollback journal for that of a crashed writer
// and rolls it back, and a stalled writer finishes its commit over the other's
// pages, whatever the fence. Where the locks do not reach, the programs keep
// the company to one way at a time (presenzafile.h). The rules of the
// programs that share a company file: docs/recinto.md.
struct ViaAlFile {
    // The same text for two programs exactly when they reach the file the
    // same way: this machine (its running system) and the device the kernel
    // gives the file (one per local file system, one per network or FUSE mount).
    QString identita;
    // For a message: "il disco locale (ext4)", "la cartella di rete cifs di
    // //server/ditta su /mnt/ditta", "il montaggio FUSE sshfs di ...".
    QString nome;
    bool rete = false;    // a network or FUSE file system
    bool blocchi = true;  // SQLite's locks taken this way reach the programs of the other ways
};

// The way this program reaches `file` (the file, or its folder when the file
// does not exist yet): from the file system the kernel reports for it and,
// for a network or FUSE file system, from the mount the file is on, found by
// the file's device in the mount table (/proc/self/mountinfo) and judged by
// its type and options (PortaIBlocchi). A network file system whose mount
// cannot be found is taken for one that does not carry the locks. Under
// FileSystemDiReteSimulato, the simulated share.
ViaAlFile ViaDelFile(const QString& file);

// One line of a mount table in the form of /proc/self/mountinfo.
struct Montaggio {
    QString punto;        // where it is mounted
    QString tipo;         // the file system: "cifs", "nfs4", "fuse.sshfs", "fuse", "ext4" ...
    QString sorgente;     // what is mounted: "//server/ditta", "server:/ditta", "utente@server:/ditta" ...
    QString opzioni;      // the mount's options and the file system's, joined by ","
    QString dispositivo;  // "major:minor"
};

// The mounts of `tabella` (the text of /proc/self/mountinfo) whose device is
// `maggiore`:`minore`, the one whose mount point is the longest prefix of
// `percorso` first (the mount the file is reached through); none when no
// line names that device.
std::optional<Montaggio> MontaggioDelFile(const QByteArray& tabella, quint32 maggiore, quint32 minore,
                                          const QString& percorso);

// Whether a network or FUSE mount carries SQLite's locks to the programs of
// the other ways: SMB/CIFS unless mounted with `nobrl`, NFS unless with
// `nolock`, `local_lock=posix` or `local_lock=all`; never a FUSE mount, nor
// any other kind (it cannot be told there).
bool PortaIBlocchi(const Montaggio& montaggio);
