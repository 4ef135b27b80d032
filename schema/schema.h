#pragma once

#include "platform/util/dbmenu.h"
#include "platform/util/dialetto.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The test and demo schema of the company database and of the menu database
// (DDL files embedded as resources, written once and adapted to the dialect
// by AdattaDdl). Every function works in one transaction on an open
// connection and raises ErroreRuntime, naming the statement and the driver's
// text, when something fails; nothing is left half applied.
//
// PostgreSQL: the database must use UTF-8 and ICU; the collation `ci` is
// created when missing.

// Creates every table of the company database; a SQLite file takes the write-ahead log.
void ApplicaSchemaAzienda(QSqlDatabase& db, Dialetto dialetto);

// The statements ApplicaSchemaAzienda runs, in order (without the collation
// of PostgreSQL, IstruzioneCollazione): for the upgrade of an existing
// company, which takes from them the tables and indexes it lacks.
QStringList IstruzioniSchemaAzienda(Dialetto dialetto);

// PostgreSQL: the statement that creates the case-insensitive collation `ci`
// of the text columns when it is missing.
QString IstruzioneCollazione();

// Creates the menu database: `Comuni` and the parameter store `ParametriMenu`
// (`Chiave` text key compared without regard to case, `Valore` text). On
// SQLite `db` is the menu database file. On PostgreSQL the menu tables go into
// the schema SchemaDbMenu of the company database, so that the exports can
// join them with the company tables.
void ApplicaSchemaMenu(QSqlDatabase& db, Dialetto dialetto);

// Applies neutral DDL (see AdattaDdl), for the fixtures of tests.
void ApplicaDdl(QSqlDatabase& db, Dialetto dialetto, const QString& ddlNeutro);

// Name under which the menu tables are reached from the company connection:
// write "Velmenu.Comuni" in a query on the company database. It is the name
// the exports give the menu database of a server (NomeDbMenu).
inline constexpr const char* SchemaDbMenu = NomeDbMenu;

// Makes the menu tables reachable from the company connection as
// "menu.<table>". SQLite: attaches the menu database file (not allowed inside
// a transaction; attaching twice is harmless). PostgreSQL: the tables are
// already in the schema "velmenu" of the same database (ApplicaSchemaMenu); the
// call only checks that they are there, and the file name is not used.
void CollegaDbMenu(QSqlDatabase& azienda, Dialetto dialetto, const QString& fileDbMenu);
