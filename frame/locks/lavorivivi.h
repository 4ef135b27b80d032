#pragma once

#include "frame/core/contestoazienda.h"
#include "frame/locks/chiavelavoro.h"
#include "frame/locks/sedemarche.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

struct VoceGiornale;

// Live jobs. Several workstations share one company: a program that writes a
// journal row marks it as its own live job, in a way the others see for as
// long as the program runs and no longer once it has ended or died
// (sedemarche.h); a recovery lists a row that another program holds as
// running and never acts on it. A recovery step claims its row first: the
// claim is refused while another program runs the job or claims the row, so
// that reading the row, checking its phase and acting on it is one claim and
// no step is applied twice; of two programs that claim one row at once, one
// is refused or both are, never both go on.
//
// Where the marks live:
//  - PostgreSQL: session-level advisory locks (marchepostgres.h);
//  - a SQLite file: operating-system locks on `<file>-lavori`
//    (marchesqlite.h), which the programs of one machine see at once, and the
//    keys in each program's presence entry beside the file
//    (marchepresenza.h), which every program sees, also one that reaches the
//    file through a network folder where those locks do not reach. A program
//    that finds the file on a network file system (or cannot open
//    `<file>-lavori`) keeps no such locks: it writes each job and each claim
//    in its entry before acting, and the others learn of it from there. A
//    killed program's keys go as soon as the others judge its entry stale: at
//    once on its own machine, after a few seconds of seeing it unchanged
//    elsewhere; the clocks of the machines never enter the judgement.
// A program that keeps no operating-system marks sees the jobs of the
// programs that do only from their entries, which carry them within a period
// of their start: there a row younger than kMinutiLavoroRecente that no
// entry holds may still be running (by its Ora, either way, since the clocks
// of two workstations differ), and the recovery asks before acting. A
// company file that this program can only read keeps neither marks nor an
// entry (it writes nothing to recover): the same rule tells its recent rows.
// The marks are kept for the program's main thread. The rules of the programs
// that share a company file: docs/recinto.md.

enum class VitaLavoro {
    Ferma,    // no other program runs it: it can be recovered
    InCorso,  // another program runs it (or claims it for a recovery step)
    Incerta,  // the row is recent and its job may run where this program cannot see it
};

inline constexpr int kMinutiLavoroRecente = 10;

// Marks the row (tipo, anno, numReg) written at `ora` (its Ora, to the
// second) as a job of this program, until the
// program ends or the row is found gone (the marks of rows no longer in the
// journal are dropped after a commit, once a program holds many of them).
// False when another program claims the key for a recovery step: the caller
// must not write the row then. Nothing to mark where the company keeps no
// marks. A failure of the backend, or an entry this program needs and cannot
// write (it keeps no operating-system marks), raises ErroreRuntime.
bool MarcaLavoro(const ContestoAzienda& contesto, const QString& tipo, int anno, long numReg, const QDateTime& ora);

// Marks a row about to be written for (tipo, anno, numReg) as a job of this
// program, and gives the time to write in its Ora: the current second, or a
// later one while another program still holds a mark on the key at that
// second (a program that deleted its row of the same document a moment ago
// keeps its mark until it ends: the new row must not look like its job). At
// most a few seconds are waited. Nothing when another program claims the key
// for a recovery step all the while: the caller must not write the row then.
// A failure of the backend, or an entry this program needs and cannot write,
// raises ErroreRuntime.
std::optional<QDateTime> MarcaNuovoLavoro(const ContestoAzienda& contesto, const QString& tipo, int anno, long numReg);

// Whether the rows of a list run elsewhere, read once for the whole list. A
// presence entry this program has not watched long enough to judge counts as
// alive: its rows show as running until the entry is decided, a few seconds
// at most (a claim watches it until then).
class VitaLavori {
public:
    // A failing read of the marks raises ErroreRuntime.
    explicit VitaLavori(const ContestoAzienda& contesto);
    VitaLavoro Di(const VoceGiornale& voce) const;
    // Who runs the row in another program, where it tells: read now.
    std::optional<TitolareLavoro> Titolare(const VoceGiornale& voce) const;

private:
    bool m_recentiIncerte = false;  // a recent row no other program is seen holding may still run
    std::function<bool(const VoceGiornale&)> m_altrui;
    std::shared_ptr<SedeMarche> m_marche;
};

// The claim of a recovery step on its row (its key and Ora), for the claim's
// life, in the marks and in the company's claims (sessioneazienda.h), which
// SQLite decides whatever a network folder shows; taking it, the program
// first records in the company that the programs the others took for ended
// have ended, so that none of them writes after the step has read its row.
// Ferma when it is taken (or the company keeps no marks and the row is
// old), InCorso when another program still holds the row after a wait of a
// few seconds (Titolare then names it where it tells), Incerta when the row
// is recent and this program sees the others' jobs only from their entries
// (the claim is held: the caller asks the user) or keeps no marks at all
// (nothing is held then). A program's own marks never refuse its claim. A
// failure of the backend, or an entry this program cannot write, raises
// ErroreRuntime from the constructor; the release never raises.
class PresaLavoro {
public:
    PresaLavoro(const ContestoAzienda& contesto, const VoceGiornale& voce);
    ~PresaLavoro();
    PresaLavoro(const PresaLavoro&) = delete;
    PresaLavoro& operator=(const PresaLavoro&) = delete;

    VitaLavoro Esito() const { return m_esito; }
    // Who holds the row, when the claim is refused and that program tells.
    const std::optional<TitolareLavoro>& Titolare() const { return m_titolare; }

private:
    ContestoAzienda m_contesto;
    QString m_sede;  // the company's marks, as the program names them; empty when nothing is held
    ChiaveLavoro m_chiave;
    VitaLavoro m_esito = VitaLavoro::Ferma;
    std::optional<TitolareLavoro> m_titolare;
};

// While it lives, the marks that MarcaLavoro takes anew are the work of one
// recovery step: they are dropped when it ends, since nothing in this program
// works on those rows afterwards, and another workstation may then recover
// what the step left. Scopes nest.
class AmbitoMarche {
public:
    AmbitoMarche();
    ~AmbitoMarche();
    AmbitoMarche(const AmbitoMarche&) = delete;
    AmbitoMarche& operator=(const AmbitoMarche&) = delete;
};
