#pragma once

#include <QString>
#include <sys/types.h>

// The permissions a program gives what it creates beside a company file
// (the marks file, the presence folder and its entries), as SQLite gives its
// own companions: the read and write bits that the company file has for its
// owner, its group and the others, whatever the program's umask (a folder
// also gets the search bit wherever it gets the read one, and keeps the
// set-group-ID bit it got from a company folder that has it, so that what is
// created in it takes the group of that folder); a program that runs as root
// also gives them the company file's owner and group. So every user who can
// write the company can write them too.
//
// A file system may refuse or ignore them (a network share maps permissions
// its own way): what was created still serves this program, so a refusal is
// not an error, as it is not for SQLite.
class PermessiAzienda {
public:
    explicit PermessiAzienda(const QString& azienda);

    // Gives them to the open file `descrittore`, which this program created:
    // false when the file system refused some.
    bool DaiAFile(int descrittore) const;
    // Gives them to the folder `cartella`, which this program created: false
    // when the file system refused some.
    bool DaiACartella(const QString& cartella) const;
    // The mode of a file, to create it with.
    mode_t ModoFile() const { return m_modo; }

private:
    mode_t m_modo = 0644;
    uid_t m_proprietario = 0;
    gid_t m_gruppo = 0;
    bool m_noto = false;  // the company file's owner was read
};
