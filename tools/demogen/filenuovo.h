#pragma once

#include <QString>

// The SQLite files the demo generator creates: `cosa` names the file for the
// user ("dell'azienda", "del menu"). Each raises ErroreRuntime with the
// Italian reason and the file's path.

// Checks, before anything is written, that `file` can be created: it is not
// a folder, it does not exist unless `sovrascrivi` asks to replace it, and
// its folder exists, is a folder and can be written.
void VerificaFileNuovo(const QString& file, const QString& cosa, bool sovrascrivi);

// Creates `file` empty, in place of an existing one when `sovrascrivi` asks
// for it: SQLite then makes its database in it.
void CreaFileNuovo(const QString& file, const QString& cosa, bool sovrascrivi);
