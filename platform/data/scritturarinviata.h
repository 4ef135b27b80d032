#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

class DbAzienda;
struct Tabella;

// The change of one row of one table, taken from a recordset's Edit or
// AddNew without running it (RecDat::UpdateRinviato): the columns written,
// as indexes into the table's columns, and the values to bind, for an Edit
// the key's values last.
struct ScritturaRinviata {
    std::shared_ptr<const Tabella> tabella;
    QList<int> colonne;
    QList<QVariant> valori;
    bool nuova = false;  // a row to insert
};

// Runs changes taken from recordsets, with the result of running each in
// turn: a row another change of the list writes again gets the later
// values. On PostgreSQL the changes of one table with the same columns go in
// one UPDATE for many rows, and the UPDATEs of the list in one statement
// while no two write the same row: a round trip instead of one a row;
// elsewhere each runs alone. A row that is no longer there raises 3167, as
// Update does. New rows of one table, one after the other in the list, go in
// one INSERT of many rows: on PostgreSQL whatever columns each writes (a
// column a row does not write takes its default, as it would in the row's
// own INSERT), each run of rows with the same columns bound as one JSON
// value where their values allow it, elsewhere those with the same columns;
// a duplicate key among them raises 3022 for the statement, as Update does.
void EseguiScrittureRinviate(DbAzienda& db, const QString& conn, const QList<ScritturaRinviata>& scritture);

// The error of a row of `tabella` that a change no longer finds.
[[noreturn]] void RigaNonPiuPresente(const QString& tabella);
