#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// Each statement prepared once and run again with new values, as a plain
// SQL program would do; a failure is printed on the standard error.
QSqlQuery& Esegui(QSqlDatabase sql, const QString& testo, const QVariantList& valori = {});
// Ends the reads of every statement Esegui keeps, which stay prepared: a
// program calls it at the end of each unit, as the job holds no read open
// between its units. A read left open pins the snapshot of the write-ahead
// log: SQLite can then neither checkpoint the log nor start it again, and
// the plain side would skip the syncs every writer of the company pays.
void FinisciLetture();
// The column `colonna` of the current row of a statement Esegui ran, read by
// its position, which is looked up by name once for each statement.
QVariant Valore(const QSqlQuery& q, const char* colonna);

// The plain SQL of the closing of the worklist invoices 1 .. `fatture` of
// year `anno`: the same reads (journal row, header, the footer's rows,
// expenses and VAT codes, with `fasce` the band) and writes (phase, totals,
// with `fasce` payment, charge row and totals again, then journal and
// worklist rows deleted) as the engine, with the same transactions. The
// totals are the footer's, computed here: VAT by code on the goods and the
// fixed charges, rounded to the invoice currency's decimals. The
// worklist rows are those of `utente` and `programma`, each deleted by its
// whole key as the engine deletes the row it read.
void ChiusuraSql(QSqlDatabase sql, int anno, int fatture, bool fasce, const QString& utente, const QString& programma);
