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

// The ODBC connect string (without the "ODBC;" prefix) for a data source or
// a file DSN with its credentials; `altri` are further attributes to append
// ("DATABASE=x;..." from the configuration), or empty.
QString StringaOdbc(TipoNomeDb tipo, const QString& nome, const QString& utente, const QString& password,
                    const QString& altri = QString());
