#pragma once

#include "platform/data/osservatorepresenze.h"

#include <QList>
#include <QString>

// Who has a company file open, as a refusal to take the file names them from
// the entries that refused it (PresenzaFile::Ostacoli): "un altro programma
// (utente X, postazione Y, computer Z)", or "altri programmi (...; ...)" for
// several, each once and in alphabetical order. Each program is named by what
// its entry tells (ProcessoPresente::Chi) and by its computer: "questo
// computer" for this one, left out where the workstation shown is already the
// computer's name. Without entries (the refusal came from an
// operating-system lock alone): "un altro programma" followed by `senzaNomi`,
// the words the refusal used before it could name anyone.
QString AltriProgrammi(const QList<AltraPresenza>& ostacoli, const QString& senzaNomi = QString());

// "chiuderlo", or "chiuderli" when `ostacoli` holds several programs: the
// verb of a refusal's advice that agrees with AltriProgrammi.
QString Chiuderlo(const QList<AltraPresenza>& ostacoli);

// For a refusal of the company file `file` that names `ostacoli`: where one
// of them is not seen running (its entry unchanged: stale but kept, or of a
// way without the locks), how the administrator removes its entry once sure
// that its program is closed, as a sentence that starts with a blank; empty
// when every one of them runs.
QString SeNonInFunzione(const QList<AltraPresenza>& ostacoli, const QString& file);
