#pragma once

#include "platform/data/osservatorepresenze.h"

#include <QList>
#include <QString>

// Who has a company file open, as a refusal to take the file names them from
// the entries that refused it (PresenzaFile::Ostacoli): "un altro programma
// (utente X, postazione Y, computer Z)", or "altri programmi (...; ...)" for
// several, each once and in alphabetical order. Each program is named by what
// its entry tells (ProcessoPresente::Chi) and by its computer: "questo
// computer" for a program of this very system (ProcessoPresente::macchina
// the same, and known), else its host name, left out where the workstation
// shown is already that name. Without entries (the refusal came from an
// operating-system lock alone): "un altro programma" followed by `senzaNomi`,
// the words the refusal used before it could name anyone.
QString AltriProgrammi(const QList<AltraPresenza>& ostacoli, const QString& senzaNomi = QString());
// The programs of `programmi` as AltriProgrammi names them, without the words
// around: "utente X, postazione Y, computer Z; ...".
QString NomiDeiProgrammi(const QList<AltraPresenza>& programmi);

// "chiuderlo", or "chiuderli" when `ostacoli` holds several programs: the
// verb of a refusal's advice that agrees with AltriProgrammi.
QString Chiuderlo(const QList<AltraPresenza>& ostacoli);

// For a refusal of the company file `file` that names `ostacoli`: where one
// of them is judged not running (its entry unchanged: stale but kept, or of a
// way without the locks in common and not seen rewritten), how the
// administrator removes its entry once sure that its program is closed, as a
// sentence that starts with a blank; empty otherwise (running, or not yet
// decided).
QString SeNonInFunzione(const QList<AltraPresenza>& ostacoli, const QString& file);
