#pragma once

#include "platform/util/dialetto.h"

#include <QSqlDatabase>

// The company of the print-update and restore-from-print recovery tests,
// before any print: the stock masters of the document update (articles
// ART01 .. ART20 in stock, the sale causal "SCA" of document type "FT"),
// agent "T1" on the goods total at 3 % on every invoice, no journal row.
//  - invoices 1 .. `fatture` with `righe` stock rows each and no movement yet;
//  - summary invoice `fatture` + 1 made from `ddt` DDTs of `righe` rows, each
//    DDT invoiced with its posted movement (numbers 1 .. `ddt`), the invoice
//    pricing every row at 1,25 its DDT value;
//  - DDTs `ddt` + 1 .. `ddt` + `ddtPropri`, not printed, with `righe` stock
//    rows each (every row a lot row: DescPers1 "P<row>", DescPers3 "L<row>"),
//    transport date 10/03 of the year, carrier "V1" with its plate, no movement.
// The same options give the same rows.
struct OpzioniStampa {
    int fatture = 1;
    int ddt = 2;
    int ddtPropri = 1;
    int righe = 3;
    int anno = 2024;
};

void GeneraAziendaStampa(QSqlDatabase& db, Dialetto dialetto, const OpzioniStampa& opzioni);
