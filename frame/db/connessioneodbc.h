#pragma once

#include "frame/db/connessionediretta.h"

#include <QString>
#include <memory>

// The kinds of database name: IsOdbc is true for "ODBC;..." connect strings,
// names ending in ".dsn" (file DSNs) and names without "." (data sources);
// IsFileDsn for file DSNs and database files (names with a ".").
bool IsOdbc(const QString& nomeDb);
bool IsFileDsn(const QString& nomeDb);

// Opens a database of its own for the lookup decoder: a "ODBC;..." name as
// written (its credentials are its own), a file DSN or a data source with the
// login and, when given, the password (quoted, so that a ";" in them adds
// nothing), any other name as a database file. Failures raise ErroreRuntime
// to the caller (3059 login refused, 3024 missing file ...). The connection
// closes when the caller drops it.
std::unique_ptr<ConnessioneDiretta> ApriOdbc(const QString& nomeDb, const QString& login, const QString& password);
