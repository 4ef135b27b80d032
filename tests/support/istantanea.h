#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

class DbAzienda;

// Every row of every table of a company, for the tests that check what a run
// touched: table name (lower case) -> its rows as text, sorted. The tables of
// the programs' sessions are left out: every opening writes there.
using Istantanea = QMap<QString, QStringList>;

Istantanea FotografaTabelle(DbAzienda& db, const QString& conn);
// The same of the company file `file`, opened for the call alone.
Istantanea FotografaFile(const QString& file);
// The tables whose rows differ between two snapshots, in name order.
QStringList TabelleCambiate(const Istantanea& prima, const Istantanea& dopo);
