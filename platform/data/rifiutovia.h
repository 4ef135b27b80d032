#pragma once

#include "platform/util/errore.h"

#include <QString>

struct AltraPresenza;
struct ViaAlFile;

// Why the company file `file` cannot be opened: the program of `altra`
// reaches it another way than this program's (`propria`), and SQLite's locks
// do not reach from one way to the other (`bloccoNonVisto`: the two ways'
// mounts say they carry them, yet the other program's presence lock is not
// seen from here). ErroreRuntime 3260, naming that program, both ways and
// what to do.
ErroreRuntime RifiutoVia(const QString& file, const AltraPresenza& altra, const ViaAlFile& propria,
                         bool bloccoNonVisto = false);

// The command that removes the entry of a program that no longer runs, on
// the administrator's word, for the company file `file`.
QString ComandoTogliPresenze(const QString& file);
