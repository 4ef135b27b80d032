#pragma once

#include <QString>

// Why a program that cannot write its presence entry beside the company file
// `file` opens the company read-only, for a sentence whose subject is the
// program ("[questo programma] non può scrivere nella cartella '…', …"): it
// names the folder of the entries and the permission every user of the
// company needs there.
QString MotivoSenzaVoce(const QString& file);
