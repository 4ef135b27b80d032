#pragma once

#include <QString>

// The connect string `stringa` (without "ODBC;") as the program opens it:
// for the PostgreSQL ODBC driver, with the driver's communication log off
// ("CommLog=0") unless the string sets it, or the data source it names
// (DSN=) sets it in its own entry of odbc.ini. The driver's registration in
// odbcinst.ini does not count: Debian's package registers the driver with
// the log on, and every program would leave a psqlodbc_*.log in the
// system's temporary folder. Any other driver's string is returned as it is.
//
// Whatever the connections say, the driver writes its last disconnection of
// a process to its log as its registration asks (it counts no connection
// then): so, where no connection of the process asked for the log, the
// process removes its own driver's log when it ends.
QString ConRegistroOdbcSpento(const QString& stringa);
