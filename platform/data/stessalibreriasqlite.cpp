#include "platform/data/stessalibreriasqlite.h"

#include <QSqlQuery>
#include <sqlite3.h>
#include <utility>

namespace {

// The source id a test gives in place of the linked library's; empty when none.
QByteArray& Simulata()
{
    static QByteArray sorgente;
    return sorgente;
}

QByteArray SorgenteCollegata()
{
    return Simulata().isEmpty() ? QByteArray(sqlite3_sourceid()) : Simulata();
}

}  // namespace

bool StessaLibreriaSqlite(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT sqlite_source_id()")) || !q.next()) return false;
    return q.value(0).toString().toUtf8() == SorgenteCollegata();
}

SorgenteSqliteSimulata::SorgenteSqliteSimulata(QByteArray sorgente) : m_sorgente(Simulata(), std::move(sorgente)) {}
