#pragma once

#include <QList>
#include <QString>

// A process of this computer that holds a file open.
struct ProcessoConIlFile {
    long long pid = 0;
    QString nome;    // its command line, or its name where that is empty
    QString utente;  // the name of the user it runs as, or its number
};

// The other processes of this computer that hold the file `file` (or its
// rollback journal) open, as far as this user may see them in /proc: the
// share's server for a program of another computer (the ssh session of an
// sshfs mount, a FUSE daemon, a file server) keeps the company file open
// while that program runs or is suspended, and closes it once it has ended.
QList<ProcessoConIlFile> ProcessiConIlFile(const QString& file);
