#pragma once

#include "platform/data/contenutopresenza.h"
#include "platform/data/osservatorepresenze.h"
#include "platform/data/periodopresenze.h"
#include "platform/data/permessiazienda.h"
#include "platform/util/errore.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// This program's presence entry beside a company file, while it has the file
// open: what any shared folder carries, where the operating system's locks
// may not reach the other machines (a network folder, a FUSE mount).
//
// The entries live in the folder `<company file>-presenze`, one small file
// per program that has the file open (named after its host, its process and
// a random part), with the company file's permissions (permessiazienda.h).
// The folder must be a folder of its own beside the company file, on its
// disk: a symbolic link (which another computer may resolve to another
// folder) or a folder on another device is refused, and the program then
// keeps no entry (and writes nothing to the company). A folder the program
// finds is never removed for it, only one it created itself and could not
// write its entry in.
// The entry holds a counter, the program's period, who and where the program
// is (processopresente.h), the way it reaches the file (viaalfile.h), whether
// it is taking the file for itself, and the keys of its live jobs and of its
// claims (contenutopresenza.h). Two threads of its own keep it, whatever
// the program's main thread is doing (a long statement, a question to the
// user): one rewrites it every period, the counter raised by one; the other
// reads the others' entries every period, so that the program's judgement of
// them (osservatorepresenze.h) is
// ready when it needs it. A slow share delays that reading, never the
// rewrite. Whether the program must take itself for ended is told from the
// start of its last successful write alone, on the thread that asks
// (Terminata), so that a rewrite hanging on the share cannot keep the program
// from knowing it: the others take it for ended only after seeing its counter
// unchanged for kPeriodiPresenzaFerma of its periods, and it gives up half a
// period before they can (InRitardo), so that a share that pauses for less
// stops no program.
// What must be seen before the program acts on it (a claim, the job of a
// program the others cannot see otherwise, the taking of the file) is
// written at once by Pubblica before the program acts on it, and the program
// then reads the others: of two programs that publish at once, at least one
// sees the other. What may wait (a key given up) goes with the next rewrite.
//
// The first text is written whole in a file of its own beside the entry
// (NomeInScrittura: hidden, under a name no reader lists), closed (a network
// file system sends it to the server then, and reports a failed write at the
// close) and renamed to the entry's name, which no file has yet. Every later
// text is written in place over the entry from its first byte, then the file
// is cut to its length: the entry's name is never absent, no file is renamed
// over it (which some shares refuse, and which leaves hidden copies behind
// on a FUSE mount where another program of that mount holds the old one
// open), and nothing but the entry is left in the folder. Its first line
// gives the text's length and digest: a reader that meets a text being
// rewritten reads it again (osservatorepresenze.h), and bytes a longer text
// left after the declared length are not part of it. What a program killed
// while writing its first text leaves beside the entry blocks nobody, and
// goes with the entry. The entry is removed, and the folder with it when it
// is left empty, when the program closes the file; a program that dies
// leaves it, and the others remove it once its process is known to have
// ended, or the administrator does.
class PresenzaPropria {
public:
    // Writes the entry of this program beside the company file `azienda`,
    // creating the folder when missing: raises ErroreRuntime when it cannot.
    // `bloccoByte`: the program holds the presence lock on the company file
    // (presenzafile.h), which the entry says. `altri` observes the other
    // programs' entries for the program, leaving this one out: the entry
    // takes the name it leaves out, and reads the others with it every period.
    PresenzaPropria(const QString& azienda, bool bloccoByte, std::shared_ptr<OsservatorePresenze> altri);
    // The same, with an observer of its own under a new name (NuovoNome).
    explicit PresenzaPropria(const QString& azienda, bool bloccoByte = false);
    // Stops rewriting it and removes it.
    ~PresenzaPropria();
    PresenzaPropria(const PresenzaPropria&) = delete;
    PresenzaPropria& operator=(const PresenzaPropria&) = delete;

    // The keys the entry holds from now on, as digests: written at the next
    // rewrite, or at once by Pubblica.
    void Lavoro(quint64 chiave, bool tenuta);
    void Presa(quint64 chiave, bool tenuta);
    // Whether the program is taking the file for itself; written likewise.
    void Esclusiva(bool esclusiva);
    // Whether the program also keeps operating-system marks; written likewise.
    void Marche(bool marche);
    // Writes the entry now, with everything set so far: raises ErroreRuntime
    // when it cannot (the others then do not know it), or when the entry was
    // taken for ended (ErroreTermine).
    void Pubblica();
    // Why the program takes itself for ended: its last rewrites failed (a
    // full disk, a refused write: that error), or it stalled (3295,
    // ErroreProgrammaTerminato).
    ErroreRuntime ErroreTermine() const;

    // The name of the entry's file in its folder.
    const QString& Nome() const { return m_nome; }
    // The way the program reaches the file, as its entry says.
    const ViaAlFile& Via() const { return m_altri->Via(); }
    // Whether the others may have taken this program for ended: its entry
    // was found removed, or its last rewrite started longer ago than the
    // others allow, less a margin (InRitardo), also while a rewrite hangs.
    // Asked from any thread: the program's own, and the entry's, which may
    // run before the program's once it is resumed.
    bool Terminata();

    // The path of the company file `azienda` as every opening of it names it:
    // links resolved where the file exists.
    static QString Percorso(const QString& azienda);
    // The folder of the entries beside the company file `azienda`.
    static QString Cartella(const QString& azienda);
    // A name for this program's entry on a company file, not yet used by any
    // program: its host, its process and a random part.
    static QString NuovoNome();

private:
    void Scrivi();
    // Writes the entry `testo` in place over the one at `percorso`: 0, or
    // the errno of what failed (ENOENT: the entry is gone).
    int Sovrascrivi(const QByteArray& percorso, const QByteArray& testo) const;
    // Takes the entry for ended, unless a test switched the fence off.
    void Termina();
    // Whether at `adesso` (nanoseconds of CLOCK_BOOTTIME) the last successful
    // write started too long ago for the others still to take the program
    // as running.
    bool InRitardo(qint64 adesso) const;
    // Writes `testo` whole in a new file at `percorso` (NomeInScrittura), and
    // closes it: 0, or the errno of what failed, leaving no file.
    int ScriviInAppoggio(const QByteArray& percorso, const QByteArray& testo) const;
    // Renames the file `appoggio` to the entry's name `percorso`, which no
    // file has: 0, or the errno of what failed, leaving no `appoggio`.
    int Rinomina(const QByteArray& appoggio, const QByteArray& percorso) const;
    // Creates the file at `percorso` (and its folder when missing), empty,
    // with the company's permissions: its descriptor, or -1 with errno.
    int Crea(const QByteArray& percorso) const;
    // Runs `passo` every `periodo` on the calling thread until the entry goes
    // or `passo` returns false; behind by more than a period (the machine was
    // suspended), it goes on from now, with no burst of steps.
    void OgniPeriodo(std::chrono::milliseconds periodo, const std::function<bool()>& passo);

    const QString m_cartella;
    const QString m_nome;
    const PermessiAzienda m_permessi;
    const std::shared_ptr<OsservatorePresenze> m_altri;
    // The content, guarded by m_mutex; a write of the file holds m_scrittura
    // first, so that the file always ends with the newest content.
    mutable QMutex m_mutex;
    ContenutoPresenza m_contenuto;
    std::mutex m_scrittura;
    std::mutex m_fermo;
    std::condition_variable m_sveglia;
    bool m_fine = false;
    // The errno of the last write, while the writes fail (0 once one went
    // through); guarded by m_mutex.
    int m_codiceRiscrittura = 0;
    std::atomic<bool> m_terminata{false};
    // When the last successful write started, in nanoseconds of
    // CLOCK_BOOTTIME; 0 before the first.
    std::atomic<qint64> m_scritta{0};
    std::thread m_riscrittura;
    std::thread m_lettura;
};

// For the tests: while it lives, every rewrite of an entry that starts waits
// `millisecondi` before it touches the file, as on a share that does not
// answer.
class RiscritturaPresenzaSospesa {
public:
    explicit RiscritturaPresenzaSospesa(int millisecondi);

private:
    ValoreProvvisorio<std::atomic<int>> m_attesa;
};

// For the tests: while it lives, a program that writes its entry is killed
// (SIGKILL) right after it created the file of the entry's first text and
// before it wrote anything in it, as a crash there would leave it.
class PresenzaUccisaAllaCreazione {
public:
    PresenzaUccisaAllaCreazione();

private:
    ValoreProvvisorio<std::atomic<bool>> m_uccidi;
};

// For the tests: while it lives, renaming a file over another that exists is
// refused (EPERM), as through a share that cannot replace a file by renaming
// (an SFTP server without the POSIX rename).
class RinominaSopraRifiutata {
public:
    RinominaSopraRifiutata();

private:
    ValoreProvvisorio<std::atomic<bool>> m_rifiuta;
};

// For the tests: while it lives, every write of an entry after its first
// fails with the error `codice` (errno), as on a full disk.
class RiscritturaPresenzaFallita {
public:
    explicit RiscritturaPresenzaFallita(int codice);

private:
    ValoreProvvisorio<std::atomic<int>> m_codice;
};
