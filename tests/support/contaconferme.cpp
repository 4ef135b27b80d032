/*
 * Reaches the native SQLite handle behind the Qt connection and hangs a commit hook on it that
 * raises this object's own count until the destructor removes it.
 */
#include "tests/support/contaconferme.h"

#include "platform/data/dbazienda.h"

#include <QSqlDriver>
#include <sqlite3.h>

ContaConferme::ContaConferme(DbAzienda& db, const QString& conn)
{
    if (db.DialettoConn(conn) != Dialetto::Sqlite) return;
    const QVariant handle = db.Database(conn).driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return;
    m_sqlite = *static_cast<sqlite3* const*>(handle.constData());
    sqlite3_commit_hook(m_sqlite, &ContaConferme::Conferma, this);
}

ContaConferme::~ContaConferme()
{
    if (m_sqlite) sqlite3_commit_hook(m_sqlite, nullptr, nullptr);
}

int ContaConferme::Conferma(void* conta)
{
    ++static_cast<ContaConferme*>(conta)->m_numero;
    // Returning nonzero here would turn the commit into a rollback.
    return 0;
}
