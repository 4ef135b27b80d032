#pragma once

#include <QString>

class DbAzienda;

// The company of the export benchmarks, shared by every export: the demo
// company of `anno` with `fatture` invoices (and as many DDTs) and the transit
// movements of its posted invoices, topped up with sales movements ("FV",
// protocol prefix "A" of the sales VAT register), each followed by the
// collection ("IN") of its document, up to `movimenti`
// transit movements. Every account carries a translation code of five
// characters, so that the fixed layouts take every movement; the first
// customer's name and address hold '"' and ';', which the ";"-separated
// files must quote, and the second customer is a sole trader, a person with
// a tax code, sex, date and town of birth. Works on a
// company that has the schema and nothing else; the same arguments give the
// same rows.
void GeneraAziendaEsportazioni(DbAzienda& db, const QString& conn, int anno, int fatture, int movimenti);

// The towns of the menu database, for the exports that join them: on a
// PostgreSQL company the table Comuni of its schema "Velmenu", on SQLite the
// database file `fileMenu`. Returns the menu database name the export runs
// take ("Velmenu" or the file).
QString ScriviComuniMenu(DbAzienda& db, const QString& conn, const QString& fileMenu);
