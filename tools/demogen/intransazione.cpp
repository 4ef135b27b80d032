/*
 * Lends the caller's function a writer for the length of one database transaction.
 */
#include "tools/demogen/intransazione.h"

#include "platform/util/errore.h"

#include <QSqlError>

void InTransazione(QSqlDatabase& db, Dialetto dialetto, const QString& fonte,
                   const std::function<void(Scrittura&)>& lavoro)
{
    if (!db.transaction()) throw ErroreRuntime(0, db.lastError().text(), fonte);
    try {
        // The writer's statements are released before the commit.
        Scrittura scrittura(db, dialetto);
        lavoro(scrittura);
    } catch (...) {
        // Unwinding has already destroyed scrittura here, so its statements are gone before the
        // rollback too.
        db.rollback();
        throw;
    }
    if (!db.commit()) throw ErroreRuntime(0, db.lastError().text(), fonte);
}
