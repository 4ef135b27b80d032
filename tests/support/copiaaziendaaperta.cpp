#include "tests/support/copiaaziendaaperta.h"

#include "platform/data/dbazienda.h"

#include <QFile>
#include <QSqlQuery>

bool CopiaAziendaAperta(DbAzienda& db, const QString& conn, const QString& copia)
{
    QSqlQuery punto(db.Database(conn));
    // The answer's first column is 1 when the checkpoint could not run to its end.
    if (!punto.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) || !punto.next() || punto.value(0).toInt() != 0)
        return false;
    punto.finish();
    for (const char* suffisso : {"", "-wal", "-shm", "-journal"}) QFile::remove(copia + QLatin1String(suffisso));
    return QFile::copy(db.Database(conn).databaseName(), copia);
}
