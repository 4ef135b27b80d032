/*
 * Marks the open sessions as ended and, on request, empties AperturaInRete, in one immediate
 * transaction so that both changes stand or neither does.
 */
#include "platform/data/chiudisessioni.h"

#include "platform/data/erroridb.h"

#include <QDateTime>
#include <QSqlQuery>

namespace {

// Runs `sql` on the file as written; raises 3000 when SQLite refuses it.
void EseguiChiusura(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) throw ErroreIstruzione(q, Dialetto::Sqlite, QString());
}

}  // namespace

void ChiudiSessioni(const QSqlDatabase& db, bool soloQui)
{
    QSqlQuery tabella(db);
    if (!tabella.exec(QStringLiteral("SELECT 1 FROM SessioniAzienda LIMIT 1"))) return;
    // Releases the probe's statement, whose unread row would otherwise keep a read open into BEGIN
    // IMMEDIATE.
    tabella = QSqlQuery();
    EseguiChiusura(db, QStringLiteral("BEGIN IMMEDIATE"));
    try {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("UPDATE SessioniAzienda SET Terminata = 'S', Fine = ? WHERE Terminata IS NULL"));
        q.addBindValue(QDateTime::currentDateTime());
        if (!q.exec()) throw ErroreIstruzione(q, Dialetto::Sqlite, QString());
        if (soloQui) EseguiChiusura(db, QStringLiteral("DELETE FROM AperturaInRete"));
        EseguiChiusura(db, QStringLiteral("COMMIT"));
    } catch (const ErroreRuntime&) {
        // The rollback's own result is ignored, so the caller gets the error that caused it.
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}
