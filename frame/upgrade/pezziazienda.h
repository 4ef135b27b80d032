#pragma once

#include "platform/util/dialetto.h"

#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

// What this program needs in a company database that a company made by an
// earlier version may lack: tables and indexes of the company's schema, and
// on PostgreSQL the planner statistics of the schema and the name of the
// schema of the menu tables.
struct PezzoAzienda {
    enum class Tipo { Tabella, Indice, Statistiche, SchemaMenu };
    Tipo tipo;
    QString nome;           // as the company's schema spells it
    QString scopo;          // what it serves, for the user
    bool soloFile = false;  // needed on a company file (SQLite) only
};

// Every element, in the order they are added (a table before its indexes).
const QList<PezzoAzienda>& PezziAzienda();
// The elements a company on `dialetto` has: SQLite has neither statistics nor
// the menu schema, PostgreSQL none of the tables of the company files'
// sessions.
QList<PezzoAzienda> PezziAzienda(Dialetto dialetto);

// The elements the company lacks, read from its catalogue in one or two
// queries. The menu schema counts as missing on PostgreSQL only, when the
// schema "menu" exists and the schema "velmenu" does not. A SQL Server
// company, for which the program has no schema, lacks nothing here.
QList<PezzoAzienda> PezziMancanti(const QSqlDatabase& db, Dialetto dialetto);

// The names of the company's tables, indexes and (PostgreSQL) statistics, lower-cased.
QSet<QString> OggettiAzienda(const QSqlDatabase& db, Dialetto dialetto);

// The command that adds them, as the user types it.
QString ComandoAggiornamento();

// The notice of a company that lacks `mancanti` (not empty), for the start
// of a job: the elements in short (tables by name, indexes by number), that
// jobs are slower or refused without them, and the command.
// `nomeDb` is the company file (empty for a data source, whose connect string
// may hold a password and is not repeated).
QString AvvisoPezziMancanti(const QList<PezzoAzienda>& mancanti, const QString& nomeDb);
