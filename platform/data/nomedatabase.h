#pragma once

#include <QString>

// The kinds of database name the program hands to the data layer.
enum class TipoNomeDb {
    StringaOdbc,   // "ODBC;..." (without regard to case): a full ODBC connect string
    FileDsn,       // ends with ".dsn": a file DSN
    OrigineDati,   // contains no ".": the name of an ODBC data source
    FileDatabase,  // any other name: a database file
};

TipoNomeDb TipoNome(const QString& nomeDb);

// An ODBC attribute value as it must be written in a connect string: as it is
// when it holds nothing special, else between braces with "}" doubled, so
// that a ";" in a password or a login cannot add attributes of its own.
QString ValoreAttributoOdbc(const QString& valore);

// The ODBC connect string, without "ODBC;" and without credentials, for a
// name of an ODBC kind; `altri` are further attributes to append ("ODBC;
// DATABASE=x" from the configuration), or empty. A file DSN is read here
// (the driver manager's wide-character connect does not read file DSNs):
// raises 3024 when the file cannot be read.
QString StringaOdbc(TipoNomeDb tipo, const QString& nome, const QString& altri = QString());
