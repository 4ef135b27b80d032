#pragma once

#include <QList>
#include <QString>

// A process of this computer that holds a file open.
struct ProcessoConIlFile {
    long long pid = 0;
    QString nome;    // its command line, or its name where that is empty
    QString utente;  // the name of the user it runs as, or its number
};

// The processes of this computer that hold a file open, as far as this user
// may see them.
struct ProcessiDelFile {
    QList<ProcessoConIlFile> processi;
    // Every process of this computer was looked at: /proc is this program's
    // own (ProcPropria), shows the first process (a /proc mounted with
    // hidepid hides the other users' ones) and lets the descriptors of each
    // process it lists be read (as root). Otherwise a process not seen may
    // hold the file.
    bool tuttiVisti = false;
};

// The other processes of this computer that hold the file `file` (or its
// rollback journal) open: the share's server for a program of another
// computer (the ssh session of an sshfs mount, a FUSE daemon, a file server)
// keeps the company file open while that program runs or is suspended, and
// closes it once it has ended.
ProcessiDelFile ProcessiConIlFile(const QString& file);
