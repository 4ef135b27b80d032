#pragma once

#include "jobs/repricing/run/cercaprezzoart.h"
#include "platform/util/dialetto.h"

#include <QList>
#include <QString>

class DbAzienda;
class LetturaAnagrafiche;

// Reads the promotions and the list prices that the price searches of many
// rows ask for, with one statement per table and block of rows, and keeps in
// `lettura` the answer of each search's reads as CercaPrezzoArt asks them:
// each request's article, list, levels and date joined with the table, the
// row with the latest start kept. On a server that is one round trip for a
// block instead of one or two for each row. Requests without a list, already
// kept, without a date or with levels that cannot be told, and a block whose
// statement fails, are left to the rows, which read them one at a time and
// report their failures.
void PrecaricaPrezzi(LetturaAnagrafiche& lettura, DbAzienda& db, const QString& conn, Dialetto dialetto,
                     const QList<RichiestaPrezzo>& richieste);
