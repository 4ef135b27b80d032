#pragma once

#include "platform/data/giornalesqlite.h"
#include "platform/util/dialetto.h"

#include <QSqlDatabase>
#include <QString>

// Opens the Qt SQL connections under the name `nomeConn`. Failures raise
// ErroreRuntime: 3024 missing database file, 3343 a file that is not a
// database, 3059 login refused by the server, 3151 any other failed ODBC
// connection.
// A database file opened for writing with `giornale` runs with that journal
// (see ImpostaGiornale, which may raise 3260); without, with the journal the
// file already has.
QSqlDatabase ApriFileDatabase(const QString& nomeConn, const QString& file, bool solaLettura,
                              std::optional<GiornaleSqlite> giornale = std::nullopt);
// `stringaConnessione` without "ODBC;"; the login and password, when given,
// are added as attributes, quoted.
QSqlDatabase ApriOrigineOdbc(const QString& nomeConn, const QString& stringaConnessione, const QString& utente,
                             const QString& password);

// The dialect of an open ODBC connection, from the server's product name.
Dialetto DialettoOdbc(const QSqlDatabase& db);
