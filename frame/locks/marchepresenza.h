#pragma once

#include "frame/locks/sedemarche.h"
#include "platform/data/osservatorepresenze.h"

#include <QString>
#include <memory>

class PresenzaPropria;

// The live marks of a SQLite company as every program sees them, whatever
// the file system carries: the operating-system marks of marchesqlite.h,
// where the program keeps them (the programs of one machine see them at
// once, and exactly), and the keys in this program's presence entry beside
// the company (presenzapropria.h), which every program reads, also through a
// network folder where those locks do not reach. Another program holds a
// key when its marks hold it, or when its entry holds it and is not stale
// (for a program that keeps the marks, the entries of the programs of its
// own machine that keep them too add nothing: it reads only the others').
//
// The entry of a program taken for ended by this one (stale but kept, as the
// programs that share its SQLite lock judge it) holds no key: its jobs are
// offered for recovery, while the entry itself stays for the other ways.
//
// What a program writes in its entry, and when:
//  - the claim of a recovery step: at once, before the claim counts, in
//    place in the entry (a few system calls, no file created or renamed);
//    then it reads the other entries, and a claim that meets another entry
//    holding the key (a job or a claim) is withdrawn and refused. An entry
//    this program cannot judge yet (one it has not watched long enough, maybe
//    of a program that was killed) is watched until it is: a killed
//    program's job is offered as soon as its entry is stale, a few seconds at
//    most. Two programs that claim one key at once both publish before they
//    read, so at least one sees the other: one refuses, or both do, never
//    both proceed. Its release rides on the entry's next periodic rewrite:
//    one rewrite for a claim and its release;
//  - the job of a program that keeps no operating-system marks (one that
//    reaches the company through a network folder): at once, before its row
//    is written, then it reads the others' claims and gives up the key that
//    another claims;
//  - the job of a program that keeps them: at the entry's next rewrite
//    (within a period), for the programs that see entries only; until then
//    the row is a recent one, which those programs ask about. Its claims on
//    the rows it writes are checked against the others' claims as last read,
//    so that no journal row waits for the disk.
// Giving up a mark or a claim reaches the entry at its next rewrite: meanwhile
// the others see the key held, the safe way.
class MarchePresenza : public SedeMarche {
public:
    // `sistema`: the operating-system marks, none where the program keeps
    // none. `voce`: this program's entry on the company file; `errore`: why
    // it has none although its connection may write the file (the claims and
    // the jobs that need the entry then raise ErroreRuntime). `altri`: how
    // the program sees the others' entries on the file (PresenzaFile::Altri).
    MarchePresenza(std::shared_ptr<SedeMarche> sistema, std::weak_ptr<PresenzaPropria> voce, const QString& errore,
                   std::shared_ptr<OsservatorePresenze> altri);

    bool Cambia(const ChiaveLavoro& chiave, TenuteMarca prima, TenuteMarca dopo) override;
    std::function<bool(const ChiaveLavoro&)> LettoreAltrui() override;
    bool Altrui(const ChiaveLavoro& chiave) override;
    std::optional<TitolareLavoro> Titolare(const ChiaveLavoro& chiave) override;

private:
    // The other programs' entries, read now.
    QList<AltraPresenza> Altre();
    // Whether another program's entry tells this one of the keys that program
    // holds, where its marks do not: not the entry of a program taken for
    // ended (stale but kept), nor that of a program of this same system that
    // keeps operating-system marks too, when this one keeps them (those marks
    // tell it exactly, also the moment a key is given up).
    bool DaLeggere(const AltraPresenza& altra) const;
    QList<AltraPresenza> DaLeggere(const QList<AltraPresenza>& altre) const;

    std::shared_ptr<SedeMarche> m_sistema;
    std::weak_ptr<PresenzaPropria> m_voce;
    QString m_errore;
    std::shared_ptr<OsservatorePresenze> m_altri;
};
