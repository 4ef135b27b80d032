#pragma once

#include <QString>

// Repairs a damaged company file (UtilComuni::RiparaDatabase: a rebuilt copy
// put in its place, the damaged file and its companions renamed aside) only
// with the file to itself. A program that still had the file open would go
// on writing to the file renamed aside, and its work would be lost with it:
// the file is taken first, as the upgrade takes it (PresenzaFile::Esclusiva,
// which watches for a few seconds the entries it cannot judge at once, and
// sees on this computer also the programs that only read the file), and
// given back once the repair is done. `file` is named as the menu names the
// company (UtilComuni::PercorsoLocale). Returns the repair's answer: 0 when
// the file is sound or was repaired, 3024 when there is no such file, 3343
// when it could not be repaired. Raises ErroreRuntime 3260, nothing renamed,
// when another program has the file open, naming it where its entry tells
// who it is.
long RiparaAzienda(const QString& file);
