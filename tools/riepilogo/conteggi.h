#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QString>

// The rows of each table of a company database, by table name.
using ConteggiTabelle = QMap<QString, qlonglong>;

// Counts the rows of every table of the open database.
ConteggiTabelle ContaRighe(const QSqlDatabase& db);

// The counts as lines "table<TAB>rows", and back; `ok` turns false for a
// text that is not such a list.
QString TestoConteggi(const ConteggiTabelle& conteggi);
ConteggiTabelle LeggiConteggi(const QString& testo, bool& ok);

// What changed between two counts, in Italian: one line per table whose rows
// changed (before, after, difference), the totals, and how many tables
// stayed as they were.
QString RiepilogoModifiche(const ConteggiTabelle& prima, const ConteggiTabelle& dopo);
