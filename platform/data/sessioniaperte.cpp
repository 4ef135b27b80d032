/*
 * Runs one SELECT through the raw SQLite API and turns its rows into AltraSessione values, oldest
 * Inizio first; both the failure path and the normal one finalize the statement.
 */
#include "platform/data/sessioniaperte.h"

#include <sqlite3.h>

namespace {

QString ColonnaDiTesto(sqlite3_stmt* istruzione, int colonna)
{
    // The text is fetched before its byte count: sqlite3_column_text may convert the value to
    // UTF-8, and sqlite3_column_bytes then gives the length of that form. A NULL column gives a
    // null QString.
    const auto* testo = reinterpret_cast<const char*>(sqlite3_column_text(istruzione, colonna));
    return testo ? QString::fromUtf8(testo, sqlite3_column_bytes(istruzione, colonna)) : QString();
}

}  // namespace

QList<AltraSessione> SessioniAperte(sqlite3* db)
{
    sqlite3_stmt* istruzione = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT Utente, Postazione, Host, Voce FROM SessioniAzienda WHERE Terminata IS NULL "
                           "ORDER BY Inizio",
                           -1, &istruzione, nullptr)
        != SQLITE_OK) {
        // After a failed prepare the handle is null, and finalizing null does nothing.
        sqlite3_finalize(istruzione);
        return {};
    }
    QList<AltraSessione> sessioni;
    int esito = SQLITE_ROW;
    while ((esito = sqlite3_step(istruzione)) == SQLITE_ROW) {
        sessioni.append({.utente = ColonnaDiTesto(istruzione, 0),
                         .postazione = ColonnaDiTesto(istruzione, 1),
                         .host = ColonnaDiTesto(istruzione, 2),
                         .voce = ColonnaDiTesto(istruzione, 3)});
    }
    sqlite3_finalize(istruzione);
    // Rows read before a failure may be only some of them: none is better than a wrong few.
    return esito == SQLITE_DONE ? sessioni : QList<AltraSessione>();
}
