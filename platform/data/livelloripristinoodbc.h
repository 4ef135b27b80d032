#pragma once

#include <QString>

class QSqlDatabase;

// The connect string `stringa` (without "ODBC;") as the program opens it:
// for the PostgreSQL ODBC driver named by its DRIVER attribute, with the
// driver's level of rollback on errors set to do nothing ("Protocol=7.4-0")
// unless the string sets the protocol itself. At its default level the
// driver sends a savepoint with every statement of a transaction; the
// connection keeps those savepoints itself instead (connessione.cpp), so
// that a run may go without them where it never goes on after a failed
// statement (RipristinoPerTransazione). Any other string is returned as it is.
QString ConLivelloRipristinoOdbc(const QString& stringa);

// Whether the driver of the PostgreSQL connection `db`, inside a
// transaction, takes back a failed statement by itself and leaves the
// transaction usable; tried once, on a transaction of its own, when the
// connection opens. A driver set to roll the whole transaction back on an
// error (its "transaction" level, Protocol=7.4-1) is refused: `db` is closed
// and ErroreRuntime 3151 raised.
bool DriverRipristinaIstruzione(QSqlDatabase& db);
