#pragma once

#include <QString>

class DbAzienda;

// The company of the export benchmarks, shared by every export: the demo
// company of `anno` with `fatture` invoices (and as many DDTs) and the transit
// movements of its posted invoices, topped up with sales movements ("FV"),
// each followed by the collection ("IN") of its document, up to `movimenti`
// transit movements. Every account carries a translation code of five
// characters, so that the fixed layouts take every movement. Works on a
// company that has the schema and nothing else; the same arguments give the
// same rows.
void GeneraAziendaEsportazioni(DbAzienda& db, const QString& conn, int anno, int fatture, int movimenti);
