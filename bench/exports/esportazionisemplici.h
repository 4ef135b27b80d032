#pragma once

#include "frame/core/contestoazienda.h"

#include <QDate>
#include <QString>

// The plain side of each export of bench_exports, one source file each: the
// plain SQL that reads what the run reads, and the records laid out and
// written by the plain side itself, field by field, in the layouts the
// exports write (widths, encodings, separators, number and date forms),
// without any record builder, writer or engine of the program. Each reads
// its rows by index with one ordered query per table (LetturaSemplice), each
// value taken as the program reads its column, and writes its files as it
// goes. The marks are written by the caller.
//
// Each takes the movements (or invoices) not yet transferred up to `finoA`,
// writes `file` (and the file beside it that the export writes), and answers
// whether it wrote any record.
namespace EsportazioniSemplici {

// The invoice transfer: the T, D and I lines of each invoice from its footer,
// which the plain side works out itself (bench/exports/piedesemplice.h).
bool Trasferimento(const ContestoAzienda& contesto, const QDate& finoA, const QString& file);
// The generic export: the movements file and the master-tables file beside it (FileTabelle).
bool Generico(const ContestoAzienda& contesto, const QDate& finoA, const QString& file);
// The TeamSystem line of each sales movement.
bool TeamSystem(const ContestoAzienda& contesto, const QDate& finoA, const QString& file);
// The Pragma movements file and the customers file beside it (FileClienti).
bool Pragma(const ContestoAzienda& contesto, const QDate& finoA, const QString& file);
// The Zucchetti file of 200-character records, and the AGO Infinity file of
// 300-character records, with the towns of the menu database `menu`.
bool Zucchetti(const ContestoAzienda& contesto, const QDate& finoA, const QString& file, const QString& menu);
bool Ago(const ContestoAzienda& contesto, const QDate& finoA, const QString& file, const QString& menu);

// The master-tables file beside a generic movements file: its ".txt" (any
// case) becomes "Tab.txt", or "Tab.txt" goes after a name without it.
QString FileTabelle(const QString& movimenti);
// The customers file beside a Pragma movements file: "Movimenti" (any case)
// in its own name becomes "Clienti"; a name without it as FileTabelle.
QString FileClienti(const QString& movimenti);

}  // namespace EsportazioniSemplici
