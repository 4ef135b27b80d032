#pragma once

#include "platform/data/dbazienda.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// How the comparison of two copies of a company reads one of its tables:
// every column, the rows in the order of the primary key (of every column
// where the table has none), so that two copies holding the same rows give
// them in the same order.
struct LetturaTabella {
    QString tabella;              // as the catalogue spells it
    QList<CampoTabella> colonne;  // in catalogue order
    QStringList nomiSql;          // the columns' names as a statement writes them
    QString nomeSql;              // the table's name as a statement writes it
    QStringList ordine;           // the terms of the ORDER BY
    // The columns that name a row: the key's, or the first six of a table without one.
    QList<int> chiave;
    bool conChiave = false;

    // "Anno='2023', NumRif='5'": a row named by the values of `chiave`, in
    // its order; a table without a key adds "..." after its six columns.
    QString TestoChiave(const QList<QVariant>& valori) const;
    // SELECT every column ORDER BY the key.
    QString Select() const;
};

// Reads the columns and the key of `tabella` on `conn`. The key orders the
// rows in its own collation, which its index follows and under which no two
// rows of the key are equal. A table without a key orders every column,
// texts by their bytes, so that rows that differ in case alone keep one order.
LetturaTabella LeggiLetturaTabella(DbAzienda& db, const QString& conn, const QString& tabella);

// The tables of the company open on `conn` that a comparison reads: every
// table but those of the programs' sessions, in name order. A listing the
// database refuses, or one without tables, raises ErroreRuntime: an empty
// comparison would pass for an equal one.
QStringList TabelleDaConfrontare(DbAzienda& db, const QString& conn);
