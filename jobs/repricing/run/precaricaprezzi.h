#pragma once

#include "frame/core/contestoazienda.h"
#include "jobs/repricing/run/cercaprezzoart.h"

#include <QList>
#include <QString>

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
void PrecaricaPrezzi(const ContestoAzienda& contesto, LetturaAnagrafiche& lettura,
                     const QList<RichiestaPrezzo>& richieste);
