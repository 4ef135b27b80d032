#pragma once

#include "jobs/recovery/run/elencogiornale.h"

// The list of the ledger recovery: the journal rows of interrupted invoice
// postings (Gestione "4", Tipo "F"), un-postings ("7", "F") and loads of
// transit movements ("A", "T"), codes compared trimmed and without regard to
// case, with the columns of the invoice list; the child's columns (6, 7, 10,
// 11) are never written. Ordered by user, job code, year and number, so that
// the records of one job always come together on every engine: two jobs of
// one user with the same year and number meet, and show as one row, only
// where one job code's rows end and the next one's begin.
ElencoGiornale ElencoContabilita(const ContestoAzienda& contesto);
