#pragma once

#include "platform/data/contenutopresenza.h"
#include "platform/data/viaalfile.h"
#include "platform/util/valoreprovvisorio.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <span>

// The reader of the presence entries of the programs that have a company file
// open (presenzapropria.h), and the judge of which still run.
//
// An entry is judged by what its reader sees, never by a time written in it
// nor by the file's time: the clocks of two machines differ. The reader
// keeps, for each entry, its counter and the moment (on the reader's own
// monotonic clock) it first saw that value, and judges it once per reading
// by the table of GiudicaPresenza:
//  - an entry whose counter changed while observed is alive ("viva");
//  - one whose counter stayed the same for kPeriodiPresenzaFerma of the
//    periods it declares is stale: its program ended without removing it (it
//    was killed, its machine stopped), or it stalls, or no longer reaches the
//    folder;
//  - an entry whose process is known to have ended (ProcessoFinito: a program
//    of this same system and view of it; where the entry's way lacks the
//    locks, found gone at two readings a period apart, its counter unchanged)
//    is removed by the reader;
//  - any other is not yet decided: it counts as present, and it is decided
//    within one of its periods when its program runs, by the end of its
//    staleness time otherwise.
// A reader that has just started therefore takes every entry for present
// until it has watched it. One that cannot be read (another version's, a
// damaged one, anything named like an entry that is no regular file) is
// judged by its bytes, or by what lstat tells of it, and may hold any key.
//
// A program taken as ended although it runs (its machine suspended, the
// share unreachable for longer than the staleness time) is the limit of
// this judgement: the others then act as if it had ended, and only the fence
// in the company (sessioneazienda.h) keeps it from writing once it wakes.
// That fence rests on SQLite's locks, which reach from one program to the
// other only where the two reach the file the same way or both through ways
// that carry them (viaalfile.h). The entry is all the programs of the other
// ways see: removed while its program may still write, it would let one of
// them open the company beside it, roll its journal back and have its commit,
// once it wakes, written over the other's pages. So no reader removes an
// entry for its staleness, whatever the ways:
//  - read by a program that shares its program's lock (the same way, or two
//    ways that both carry the locks), a stale entry is stale but kept
//    (fermaTenuta): that program is taken for ended (a take-over may end its
//    session, its jobs may be recovered), yet a program taking the file for
//    itself still finds it in its way;
//  - read from another way where either lacks the locks (or from any way,
//    when it does not say its way or cannot be read), it is never taken for
//    stale: it counts as present, decided, and keeps the company closed to
//    that way.
// An entry goes only when its program removes it, when its process is known
// to have ended, or by the administrator (RimuoviPresenza).

// What the folder of the entries adds to the path of its company file.
inline constexpr QLatin1StringView kSuffissoPresenze("-presenze");

// How many of its periods an entry may stay the same before it is stale.
inline constexpr int kPeriodiPresenzaFerma = 5;

// Another program's entry, as last read.
struct AltraPresenza {
    QString nome;
    // Its counter changed while observed (and, read from the same way, it has
    // not stayed the same past its staleness time since); otherwise not yet
    // decided, unless one of the two flags below decides it.
    bool viva = false;
    // Its program reaches the file another way than this one (or its entry
    // does not say how: an older program's, or one that cannot be read).
    bool altraVia = false;
    // Another way, and one of the two does not carry SQLite's locks to the
    // other: never taken for stale (see above), and no program of this way
    // may have the file open beside it.
    bool senzaBlocchiComuni = false;
    // Of a program that shares this one's SQLite lock (this same way, or
    // another where both carry the locks), unchanged past its staleness
    // time: taken for ended (a take-over ends its session, its jobs and
    // claims hold nothing), yet kept (see above). A program taking the file
    // for itself still finds it in its way.
    bool fermaTenuta = false;
    // Not rewritten by then, it will be stale: when an undecided entry is decided at the latest.
    std::chrono::steady_clock::time_point finoA;
    // A regular file; anything else named like an entry (a pipe, a link, a
    // folder) is never opened, and counts as an entry that cannot be read.
    bool regolare = true;
    // Its process was found gone, and its way lacks the locks: it is taken
    // for ended (and removed) only if found so again a period later, its
    // counter unchanged. Not yet decided meanwhile.
    bool finitaDaConfermare = false;
    ContenutoPresenza contenuto;
};

// What the reading of an entry tells of it, for GiudicaPresenza.
struct FattiPresenza {
    bool leggibile = true;        // it reads as a whole entry
    bool stessaVia = false;       // its program reaches the file the way the reader does
    bool blocchiVoce = false;     // its way carries SQLite's locks, as it says
    bool blocchiPropri = false;   // the reader's way carries them
    bool ferma = false;           // its counter stayed the same past its staleness time
    bool processoFinito = false;  // its process is known to have ended (Finito: a program of this system)
    bool cambiata = false;        // its counter changed while observed
};

// How an entry is judged.
enum class EsitoPresenza {
    Viva,         // alive
    Indecisa,     // not yet decided: present
    Rimossa,      // ended: the reader removes it
    FermaTenuta,  // stale, for the programs that share its lock: taken for ended, the entry kept
    MaiFerma,     // another way without locks in common: present and decided, never stale
};

// One row of the judgement: what it asks of each fact (nullopt: either), and the outcome.
struct RigaGiudizio {
    std::optional<bool> leggibile, stessaVia, blocchiVoce, blocchiPropri, ferma, processoFinito, cambiata;
    EsitoPresenza esito;
};

// The rows of the judgement: each set of facts matches exactly one.
std::span<const RigaGiudizio> TabellaGiudizio();
// Whether the row `riga` matches `fatti`.
bool RigaVale(const RigaGiudizio& riga, const FattiPresenza& fatti);
// The outcome of the row of TabellaGiudizio that matches `fatti`.
EsitoPresenza GiudicaPresenza(const FattiPresenza& fatti);

class OsservatorePresenze {
public:
    // The observer of the entries in `cartella`, leaving out the entry
    // `propria` (this program's own); it judges them as the program that
    // reaches the company file of that folder the way ViaDelFile gives now.
    explicit OsservatorePresenze(const QString& cartella, const QString& propria = QString());

    // Reads every entry now, judges it and removes those whose process is
    // known to have ended: the others.
    // A folder that does not exist (or a file in its place) holds none; one
    // that cannot be read raises ErroreRuntime (nothing can be judged then).
    QList<AltraPresenza> Leggi();
    // What the last reading found, without reading again.
    QList<AltraPresenza> Ultime() const;
    // Whether another program's entry is there, read now, and not found stale
    // (one kept although stale is of a program no longer at work): whether
    // another program may hold the company's write lock. Raises as Leggi.
    bool AltriAlLavoro();
    // The way this observer judges the entries from.
    const ViaAlFile& Via() const { return m_via; }
    // The name of the entry it leaves out: this program's own, whether written or not.
    const QString& Propria() const { return m_propria; }
    // The entries that `rilevante` selects, read again until one of them is
    // decided (alive, of a way without locks in common, or stale but kept)
    // or none is left (the undecided ones then stale): the decided ones first. Waits
    // at most until the undecided ones would be stale. Raises as Leggi.
    QList<AltraPresenza> Decise(const std::function<bool(const AltraPresenza&)>& rilevante);
    // Every other entry (that `rilevante` selects), read again until each one
    // is decided (alive, of a way without locks in common, stale but kept, or
    // gone): what a take-over needs before it tells the ended programs from
    // the running ones. Waits at most until the undecided ones would be
    // stale. Raises as Leggi.
    QList<AltraPresenza> TutteDecise(const std::function<bool(const AltraPresenza&)>& rilevante = {});

private:
    struct Osservata {
        quint64 valore = 0;
        std::chrono::steady_clock::time_point da;
        bool cambiata = false;
        // When its process was first found gone, and its counter then.
        std::optional<std::chrono::steady_clock::time_point> finitaDa;
        quint64 valoreFinita = 0;
    };

    // The entries that `rilevante` selects, read again until one of them is
    // decided (all of them, with `tutte`) or none is left: the one wait of
    // Decise and TutteDecise.
    QList<AltraPresenza> Attendi(const std::function<bool(const AltraPresenza&)>& rilevante, bool tutte);

    const QString m_cartella;
    const QString m_propria;
    const ViaAlFile m_via;
    mutable QMutex m_mutex;
    QHash<QString, Osservata> m_osservate;
    QList<AltraPresenza> m_ultime;
};

// Removes the entry `nome` of the folder `cartella` (whatever it is: an empty
// folder named like an entry too), on the administrator's word that its
// program is closed, or because its process ended; false, with errno, when
// it cannot.
bool RimuoviPresenza(const QString& cartella, const QString& nome);

// For the tests: while it lives, every opening of a folder of entries and of
// another program's entry waits `millisecondi` first, as on a slow share.
class LetturaPresenzeRallentata {
public:
    explicit LetturaPresenzeRallentata(int millisecondi);

private:
    ValoreProvvisorio<std::atomic<int>> m_attesa;
};

// For the tests: while it lives, the entries of each folder are listed as the
// first listing of that folder meanwhile found them, as a share that keeps
// its listings in a cache shows them: an entry written later stays unseen,
// one listed then is still read (and found gone once removed).
class ElencoPresenzeCongelato {
public:
    ElencoPresenzeCongelato();

private:
    // The listings of each folder, by its path, as first found.
    ValoreProvvisorio<std::optional<QHash<QString, QStringList>>> m_elenchi;
};
