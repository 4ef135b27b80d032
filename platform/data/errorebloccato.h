#pragma once

#include "platform/data/osservatorepresenze.h"
#include "platform/util/errore.h"

#include <QList>

// Whether `errore` is the busy error of a SQLite company file as the data
// layer words it ("Database bloccato da un altro programma"), naming nobody yet.
bool BloccoSenzaNomi(const ErroreRuntime& errore);

// That error naming the programs that have the file open (`chi`,
// ChiHaIlFile), so that the user knows whom the file waits for: "Database
// bloccato da un altro programma (utente X, postazione Y, computer Z)", or
// for several "Database bloccato da un altro programma: l'azienda è aperta in
// altri programmi (…; …)". Its number stays, and its text starts as before,
// for the callers that compare them. With nobody to name, `errore` as it is.
ErroreRuntime ErroreBloccato(const ErroreRuntime& errore, const QList<AltraPresenza>& chi);
