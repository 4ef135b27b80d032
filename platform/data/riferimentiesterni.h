#pragma once

#include <QString>

class Connessione;

// Statements of the exports name tables of the menu database in two ways:
// "[;Database=<file>;]" before a table of another database file, and the
// owner marker "ç§&dbo§&ç" between a server database's name and a table.
// Returns the statement with both in the connection's own form: the file is
// attached to a SQLite connection under an alias of its own (once), the
// marker becomes ".dbo." on SQL Server and "." elsewhere. A file reference on
// an ODBC connection raises 3000; a missing file raises 3024.
QString RisolviRiferimentiEsterni(Connessione& connessione, const QString& sql);

// A table of the menu database of a server installation (NomeDbMenu), in the
// form with the owner marker ("Velmenuç§&dbo§&çComuni").
QString TabellaDbMenuServer(const QString& tabella);
