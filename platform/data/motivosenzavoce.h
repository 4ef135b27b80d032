#pragma once

#include <QString>

// Why a program keeps no presence entry beside the company file, and so
// opens the company read-only, as the error of its entry says it
// (PresenzaFile::ErroreVoce): worded to follow a colon ("…: questo programma
// non può scrivere nella cartella '…', …"), naming the folder of the entries
// and what it needs.
QString MotivoSenzaVoce(const QString& erroreVoce);
