#pragma once

#include <QString>

// Finds the suite INI: the file of option "I" when it exists, else the one
// named by section "Setup", key "IniPrincipale" of the install INI when it
// exists, else the first existing `nomeIni` in the system folder, the
// program's folder + "/main", the current folder and the program's folder.
// Empty when there is none.
QString CercaIniPrincipale(const QString& opzioneI, const QString& fileInstallazione, const QString& nomeIni,
                           const QString& cartellaProgramma);
