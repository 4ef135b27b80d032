#pragma once

#include "platform/data/giornalesqlite.h"
#include "platform/util/dialetto.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>

class FileAperto;

// A company file opened: the Qt SQL connection, and the opening that the
// connection owns from here on (fileaperto.h).
struct FileDatabaseAperto {
    QSqlDatabase db;
    std::shared_ptr<FileAperto> file;
};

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
// last to close it, remove the companions of the log. The program is
// present on the file (FileAperto) from before SQLite reads it until the
// opening goes, after its connection closed: an opening beside a program
// that reaches the file by a way that does not share SQLite's locks with
// this one's is refused with 3260 (PresenzaFile::ControllaVie), the file
// untouched. A program that cannot write its presence entry beside the file
// (PresenzaFile::ErroreVoce) opens it read-only as well, on any file system:
// the others would not see it write.
FileDatabaseAperto ApriFileDatabase(const QString& nomeConn, const QString& file, bool solaLettura,
                                    std::optional<GiornaleSqlite> giornale = std::nullopt);
// `stringaConnessione` without "ODBC;"; the login and password, when given,
// are added as attributes, quoted.
QSqlDatabase ApriOrigineOdbc(const QString& nomeConn, const QString& stringaConnessione, const QString& utente,
                             const QString& password);

// The dialect of an open ODBC connection, from the server's product name.
Dialetto DialettoOdbc(const QSqlDatabase& db);
