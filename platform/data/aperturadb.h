#pragma once

#include "platform/data/giornalesqlite.h"
#include "platform/util/dialetto.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>

class AttesaOccupato;

// Opens the Qt SQL connections under the name `nomeConn`. Failures raise
// ErroreRuntime: 3024 missing database file, 3343 a file that is not a
// database, 3059 login refused by the server, 3151 any other failed ODBC
// connection.
// A database file runs with the journal ImpostaGiornale sets up (which may
// raise 3260 or 3051): `giornale` is the journal the setting asks for,
// nothing when it asks none. A file this program cannot write (the file or
// its folder write-protected) is opened read-only and nothing is created
// beside it: every write then fails with 3027. `solaLettura` refuses every
// write on a file that can be written, and still lets the connection, the
// last to close it, remove the companions of the log. The connection is
// present on the file (PresenzaFile) until LasciaFileDatabase, from before
// SQLite reads it: an opening beside a program that reaches the file by a
// way that does not share SQLite's locks with this one's is refused with 3260
// (PresenzaFile::ControllaVie), the file untouched. A program that cannot
// write its presence entry beside the file (PresenzaFile::ErroreVoce) opens
// it read-only as well, on any file system: the others would not see it write.
QSqlDatabase ApriFileDatabase(const QString& nomeConn, const QString& file, bool solaLettura,
                              std::optional<GiornaleSqlite> giornale = std::nullopt);
// Ends the presence of the connection `nomeConn` on its file, and its wait, once closed.
void LasciaFileDatabase(const QString& nomeConn);
// The presence of the connection `nomeConn` on its file, until LasciaFileDatabase; null for none.
std::shared_ptr<PresenzaFile> PresenzaDi(const QString& nomeConn);
// How the connection `nomeConn` waits for another program's write
// (attesaoccupato.h), installed before its first read, until
// LasciaFileDatabase; null for none.
std::shared_ptr<AttesaOccupato> AttesaDi(const QString& nomeConn);
// `stringaConnessione` without "ODBC;"; the login and password, when given,
// are added as attributes, quoted.
QSqlDatabase ApriOrigineOdbc(const QString& nomeConn, const QString& stringaConnessione, const QString& utente,
                             const QString& password);

// The dialect of an open ODBC connection, from the server's product name.
Dialetto DialettoOdbc(const QSqlDatabase& db);
