/*
 * Recognises the SQLite busy error that names no program yet, and rebuilds it with the names of
 * those holding the file.
 */
#include "platform/data/errorebloccato.h"

#include "platform/data/altriprogrammi.h"
#include "platform/data/erroridb.h"

#include <sqlite3.h>

bool BloccoSenzaNomi(const ErroreRuntime& errore)
{
    // Taken from ErroreSqlite so that it follows that wording; the number alone would also match
    // an error already carrying names.
    static const QString testo = ErroreSqlite(SQLITE_BUSY, QString(), QString()).descrizione();
    return errore.numero() == ErroriDb::DatiBloccati && errore.descrizione() == testo;
}

ErroreRuntime ErroreBloccato(const ErroreRuntime& errore, const QList<AltraPresenza>& chi)
{
    if (chi.isEmpty()) return errore;
    const QString nomi = NomiDeiProgrammi(chi);
    const QString testo =
        chi.size() == 1
            ? QStringLiteral("%1 (%2)").arg(errore.descrizione(), nomi)
            : QStringLiteral("%1: l'azienda è aperta in altri programmi (%2)").arg(errore.descrizione(), nomi);
    return ErroreRuntime(errore.numero(), testo, errore.fonte());
}
