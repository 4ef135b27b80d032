#pragma once

#include "frame/locks/chiavelavoro.h"

#include <QString>
#include <functional>
#include <optional>

// Where the live marks of one company are kept, as its backend allows: an
// operating-system lock on a file beside a SQLite company, a session-level
// advisory lock on PostgreSQL. Every mark the backend holds for this program
// goes when the program ends or dies, whatever way it ends.

// What this program holds on one key: the mark of a job that wrote the row
// (shared: programs never refuse each other for it, and a program that kept
// a mark after its row went does not stop another's job), and the claim of
// a recovery step (exclusive: refused while any other program holds either).
struct TenuteMarca {
    bool lavoro = false;
    bool presa = false;

    bool Nessuna() const { return !lavoro && !presa; }
    bool operator==(const TenuteMarca&) const = default;
};

// Who runs a job that another program holds, as that program tells it.
struct TitolareLavoro {
    QString utente;               // the user of the menu that started it
    QString postazione;           // its workstation
    bool stessaMacchina = false;  // it runs on this machine
};

class SedeMarche {
public:
    virtual ~SedeMarche() = default;
    // Moves what this program holds on `chiave` from `prima` to `dopo`:
    // false, with nothing changed, when another program's mark refuses it
    // (giving up a mark is never refused). A failure of the backend raises
    // ErroreRuntime.
    virtual bool Cambia(const ChiaveLavoro& chiave, TenuteMarca prima, TenuteMarca dopo) = 0;
    // A reader of the marks other programs hold now: true for a key that
    // another program holds in any way. Read once for a list of rows.
    virtual std::function<bool(const ChiaveLavoro&)> LettoreAltrui() = 0;
    // Whether another program holds `chiave` now in any way: for one key,
    // where reading the marks of a whole list would cost more.
    virtual bool Altrui(const ChiaveLavoro& chiave) { return LettoreAltrui()(chiave); }
    // Who holds `chiave` in another program, where that program tells it:
    // nothing when none does, or when it cannot be told (never raises).
    virtual std::optional<TitolareLavoro> Titolare(const ChiaveLavoro&) { return std::nullopt; }
};
