#pragma once

#include "platform/util/valoreprovvisorio.h"

#include <QByteArray>
#include <QSqlDatabase>

// Whether Qt's SQLite driver runs `db` on the SQLite library the program
// links: the source id of the linked library (sqlite3_sourceid()) against the
// one the driver's library answers (SELECT sqlite_source_id()). Only then may
// the program run statements itself on the handle the driver opened; two
// libraries (a plugin with its own copy of SQLite) would share one handle.
bool StessaLibreriaSqlite(const QSqlDatabase& db);

// For the tests: while it lives, the linked library's source id reads as
// `sorgente`, so that the connections opened meanwhile see two libraries.
class SorgenteSqliteSimulata {
public:
    explicit SorgenteSqliteSimulata(QByteArray sorgente);

private:
    ValoreProvvisorio<QByteArray> m_sorgente;
};
