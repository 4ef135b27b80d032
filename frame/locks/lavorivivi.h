#pragma once

#include "frame/core/contestoazienda.h"
#include "frame/locks/chiavelavoro.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

struct VoceGiornale;

// Live jobs. Several workstations share one company: a program that writes a
// journal row marks it as its own live job, in a way the backend drops when
// the program ends or dies (marchesqlite.h, marchepostgres.h); a recovery
// lists a row that another program holds as running and never acts on it.
// A recovery step claims its row first: the claim is refused while another
// program runs the job or claims the row, so that reading the row, checking
// its phase and acting on it is one claim and no step is applied twice.
//
// A company on a network file system keeps no marks: its locks do not reach
// the other machines reliably. There a row counts as possibly running while
// it is younger than kMinutiLavoroRecente (by its Ora, either way, since the
// clocks of two workstations differ), and the recovery asks before acting.
// The marks are kept for the program's main thread.

enum class VitaLavoro {
    Ferma,    // no other program runs it: it can be recovered
    InCorso,  // another program runs it (or claims it for a recovery step)
    Incerta,  // the company keeps no marks and the row is recent: it may still be running
};

inline constexpr int kMinutiLavoroRecente = 10;

// Marks the row (tipo, anno, numReg) written at `ora` (its Ora, to the
// second) as a job of this program, until the
// program ends or the row is found gone (the marks of rows no longer in the
// journal are dropped after a commit, once a program holds many of them).
// False when another program claims the key for a recovery step: the caller
// must not write the row then. Nothing to mark where the company keeps no
// marks. A failure of the backend raises ErroreRuntime.
bool MarcaLavoro(const ContestoAzienda& contesto, const QString& tipo, int anno, long numReg, const QDateTime& ora);

// Marks a row about to be written for (tipo, anno, numReg) as a job of this
// program, and gives the time to write in its Ora: the current second, or a
// later one while another program still holds a mark on the key at that
// second (a program that deleted its row of the same document a moment ago
// keeps its mark until it ends: the new row must not look like its job). At
// most a few seconds are waited. Nothing when another program claims the key
// for a recovery step all the while: the caller must not write the row then.
// A failure of the backend raises ErroreRuntime.
std::optional<QDateTime> MarcaNuovoLavoro(const ContestoAzienda& contesto, const QString& tipo, int anno, long numReg);

// Whether the rows of a list run elsewhere, read once for the whole list.
class VitaLavori {
public:
    // A failing read of the marks raises ErroreRuntime.
    explicit VitaLavori(const ContestoAzienda& contesto);
    VitaLavoro Di(const VoceGiornale& voce) const;

private:
    bool m_senzaMarche = false;
    std::function<bool(const VoceGiornale&)> m_altrui;
};

// The claim of a recovery step on its row (its key and Ora), for the claim's life: Ferma when
// it is taken (or the company keeps no marks and the row is old), InCorso when
// another program still holds the row after a wait of a few seconds, Incerta when the company keeps no marks and
// the row is recent (nothing is held then: the caller asks the user). A
// program's own marks never refuse its claim. A failure of the backend
// raises ErroreRuntime from the constructor; the release never raises.
class PresaLavoro {
public:
    PresaLavoro(const ContestoAzienda& contesto, const VoceGiornale& voce);
    ~PresaLavoro();
    PresaLavoro(const PresaLavoro&) = delete;
    PresaLavoro& operator=(const PresaLavoro&) = delete;

    VitaLavoro Esito() const { return m_esito; }

private:
    QString m_sede;  // the company's marks, as the program names them; empty when nothing is held
    ChiaveLavoro m_chiave;
    VitaLavoro m_esito = VitaLavoro::Ferma;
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
