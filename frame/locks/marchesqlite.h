#pragma once

#include "frame/locks/sedemarche.h"

#include <QString>

// The live marks of a SQLite company: one byte of the file `<company>-lavori`
// (created when missing) per key, at the place its digest gives, locked with
// an open-file-description lock (F_OFD_SETLK). Such a lock belongs to the
// open file and not to the process: it conflicts with the locks of every
// other open of the file, also in the same process, and the kernel drops it
// when the last descriptor of the open file is closed, so when the program
// ends or is killed. A classic process lock (F_SETLK) would not do: it never
// conflicts within one process, and closing any descriptor of the file
// (SQLite opens and closes its own) drops all of the process's locks on it.
class MarcheSqlite : public SedeMarche {
public:
    // The marks file `file` beside the company file `azienda`, created with
    // the company file's permissions (permessiazienda.h) when missing. Raises
    // ErroreRuntime when it cannot be opened for writing or takes no such lock
    // (a file system without them): the marks then cannot be kept.
    MarcheSqlite(const QString& file, const QString& azienda);
    ~MarcheSqlite() override;
    MarcheSqlite(const MarcheSqlite&) = delete;
    MarcheSqlite& operator=(const MarcheSqlite&) = delete;

    bool Cambia(const ChiaveLavoro& chiave, TenuteMarca prima, TenuteMarca dopo) override;
    std::function<bool(const ChiaveLavoro&)> LettoreAltrui() override;

private:
    QString m_file;
    int m_fd = -1;
};
