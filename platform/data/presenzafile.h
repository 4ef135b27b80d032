#pragma once

#include "platform/data/osservatorepresenze.h"

#include <QList>
#include <QString>
#include <memory>

class PresenzaPropria;

// A company file this program is present on, as PresenzaFile::DelProgramma hands it out.
struct PresenzaSulFile {
    QString file;                           // its path, links resolved
    int descrittore = -1;                   // the description the presence keeps open on it; -1: none
    std::shared_ptr<PresenzaPropria> voce;  // this program's entry on it; none for a file it only reads
};

// The presence of a connection of this program on a company file, for as
// long as it has the file open, in the two ways the other programs of the
// project see it:
//  - an operating-system lock: a shared lock on one byte of the file that
//    SQLite never locks, held while any connection of the program is present
//    (on a description of the file of its own, which the program keeps open
//    to its end: closing a descriptor of a file would drop the locks SQLite
//    holds on it). Programs of one machine see it at once; over a network
//    folder it may or may not reach the others (FUSE keeps it on the machine
//    that took it; SMB and NFS as their servers and mounts allow), so a
//    program that finds the file on a network file system takes none;
//  - this program's presence entry beside the file (presenzapropria.h),
//    which any shared folder carries: one per program, written for the first
//    connection that may write the file and removed with the last. Before it
//    writes the entry, the program takes a shared lock on a second byte, which
//    its entry says it holds: another program that reads the entry and does
//    not see the lock knows that their two ways share no locks (ControllaVie).
// A journal changes, and an upgrade takes the file, only where neither shows
// another program.
//
// Where SQLite's locks do not reach from one program's way to the file to
// another's, nothing orders their writes: each takes the other's rollback
// journal for that of a crashed writer, and a stalled writer finishes its
// commit over the other's pages. So a program opens the company only where
// its way shares the locks with the way of every other program that has it
// open (ControllaVie), before SQLite reads the file. The rules of the
// programs that share a company file: docs/recinto.md.
class PresenzaFile {
public:
    // `conVoce`: the connection may write the file, and so keeps the entry
    // (nothing is written beside a file the program only reads). An entry
    // that cannot be written does not stop the connection: ErroreVoce says why.
    explicit PresenzaFile(const QString& file, bool conVoce = true);
    ~PresenzaFile();
    PresenzaFile(const PresenzaFile&) = delete;
    PresenzaFile& operator=(const PresenzaFile&) = delete;

    // Makes the presence exclusive: true when no other program, nor another
    // connection of this one, has the file open. The program first writes in
    // its entry that it is taking the file, then reads the others: of two
    // programs doing so at once, at least one sees the other and refuses. An
    // entry stale but kept (of a program taken for ended) refuses it too. A
    // program that keeps no entry on the file is never granted it: it raises
    // ErroreRuntime 3027, naming the folder of the entries and what it needs.
    // With `attendiGiudizio` it watches the entries it cannot judge yet (a
    // program that may have ended without removing its entry) until they are
    // decided, a few seconds at most; without, such an entry refuses. False
    // otherwise, or where the operating-system lock cannot be taken; raises
    // ErroreRuntime when the entries cannot be written or read. Condivisa()
    // makes it shared again.
    bool Esclusiva(bool attendiGiudizio = true);
    // The other programs' entries that refused the last Esclusiva, for a
    // refusal that names them; empty when it was refused otherwise (another
    // connection of this program, or a program of this machine seen only by
    // its operating-system lock) or not refused.
    const QList<AltraPresenza>& Ostacoli() const { return m_ostacoli; }
    void Condivisa();
    // For an opening, before SQLite reads the file: raises ErroreRuntime 3260,
    // naming the other program and what to do, while an entry of a program
    // that reaches the file another way is there (fresh or stale) where one
    // of the two ways does not carry SQLite's locks (an entry that does not
    // say, of an older program, counts as such a way); and while another
    // way's program that says it holds the presence lock is seen to run
    // without this program seeing its lock (the mount carries less than its
    // options say). Raises ErroreRuntime 3000 when the entries cannot be read.
    void ControllaVie();
    // For an opening: waits while another program is taking the file for
    // itself (a journal switch, an upgrade), a few seconds at most, then
    // raises ErroreRuntime 3260 when it still is; a program taken for ended
    // (its entry stale but kept) does not count. Nothing for a connection
    // without entry.
    void AttendiSenzaEsclusive();
    // Why this program keeps no entry on the file although its connection
    // may write it: empty when it keeps one, or when it was not asked to.
    QString ErroreVoce() const;
    // This program's entry on the file, while a connection keeps it.
    std::shared_ptr<PresenzaPropria> VocePropria() const;
    // The other programs' entries on the file as this program sees them: one
    // observer for every connection of the program to the file, which leaves
    // the program's own entry out whether it keeps one or not, and which the
    // entry, where there is one, reads every period.
    const std::shared_ptr<OsservatorePresenze>& Altri() const { return m_altri; }
    // Every company file this program is present on, now or since it opened
    // it, for a program that ends without closing its connections.
    static QList<PresenzaSulFile> DelProgramma();

private:
    QString m_chiave;
    std::shared_ptr<OsservatorePresenze> m_altri;
    QList<AltraPresenza> m_ostacoli;
};
