#pragma once

#include "platform/util/valoreprovvisorio.h"

#include <QStringList>
#include <atomic>
#include <chrono>

// The last act of a program that stops itself without closing its
// connections (the others took it for ended): it makes sure that nothing it
// wrote can still reach a company file, then removes its presence entries,
// so that no program of another way is kept out of the company by the entry
// of a program that no longer runs (docs/recinto.md).
//
// Every descriptor of this process open on a company file it is present on,
// or on that file's rollback journal or write-ahead log (found through
// /proc/self/fd), is synced and closed (a client of a network file system
// may hold written pages until the close, and reports a failed write at the
// sync or the close), then pointed at /dev/null, so that a stray write of
// another thread reaches nothing; the operating-system locks SQLite held on
// the file go with it. The descriptor the presence keeps for its own locks is
// synced and closed likewise but kept to the end: the entry says it holds the
// lock of the ways for as long as the entry is there.
//
// The entries are removed only when every step succeeded within `attesa`.
// The steps run on a thread of their own, so that a share that does not
// answer keeps the program `attesa` at most; once the program stopped
// waiting, that thread removes no entry any more, so that what it is told
// stays, stays (the programs of this computer remove it once they find this
// one ended; from elsewhere the administrator, ComandoTogliPresenze).
struct PresenzeRimaste {
    // The company files whose entry stays.
    QStringList rimaste = QStringList();
    // Those whose entry was being removed when the program stopped waiting,
    // the removal still hanging on the share: it may stay or go.
    QStringList forse = QStringList();
};
PresenzeRimaste RitiraPresenze(std::chrono::milliseconds attesa);

// For the tests: while it lives, the sync of every descriptor RitiraPresenze
// flushes waits `millisecondi` and then fails, as on a share that does not
// answer for that long and then reports a failed write.
class SvuotamentoGuasto {
public:
    explicit SvuotamentoGuasto(int millisecondi);

private:
    ValoreProvvisorio<std::atomic<int>> m_attesa;
};
