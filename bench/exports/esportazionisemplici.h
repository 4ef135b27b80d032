#pragma once

#include "frame/core/contestoazienda.h"

#include <QDate>
#include <QString>

// The plain side of each export of bench_exports: the plain SQL that reads
// what the run reads, the records laid out in the run's layout as the plain
// code writes them, and its own files written with them. Each reads its rows
// by index with one ordered query per table (LetturaSemplice), each value
// taken as the program reads its column, and writes its files as it goes.
// The records are built with the record-file kit (frame/files/); where a job
// keeps its fixed-width layout in a builder of plain values (the TeamSystem
// line, the Zucchetti and AGO records), the plain side fills those values
// from its own rows and hands them to that builder. The marks are written by
// the caller.
//
// Each takes the movements (or invoices) not yet transferred up to `finoA`,
// writes `file` (and the file beside it that the job writes), and answers
// whether it wrote any record.
namespace EsportazioniSemplici {

// The invoice transfer: the T, D and I lines of each invoice from its footer.
bool Trasferimento(const ContestoAzienda& contesto, const QDate& finoA, const QString& file);
// The generic export: the movements file and the master-tables file beside it.
bool Generico(const ContestoAzienda& contesto, const QDate& finoA, const QString& file);
// The TeamSystem line of each sales movement.
bool TeamSystem(const ContestoAzienda& contesto, const QDate& finoA, const QString& file);
// The Pragma movements file and the customers file beside it.
bool Pragma(const ContestoAzienda& contesto, const QDate& finoA, const QString& file);
// The Zucchetti file of 200-character records, or (`ago`) the AGO Infinity
// file of 300-character records, with the towns of `menu`.
bool Zucchetti(const ContestoAzienda& contesto, const QDate& finoA, const QString& file, const QString& menu, bool ago);

}  // namespace EsportazioniSemplici
