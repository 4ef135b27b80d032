#pragma once

#include "platform/util/dialetto.h"
#include "tools/demogen/opzioni.h"

#include <QSqlDatabase>
#include <functional>

// How many rows of each kind a demo company received.
struct RiepilogoDemo {
    int clienti = 0;
    int articoli = 0;
    int ddt = 0;
    int fatture = 0;
    int righe = 0;
    int movimenti = 0;
};

// Called every so many documents with the documents written and the total.
using AvanzamentoDemo = std::function<void(int fatti, int totale)>;

// Fills a company database that already has the schema, in one transaction:
// masters, opzioni.documenti documents (half DDTs, half invoices, a tenth of
// the invoices credit notes) spread over the opzioni.anni years that end with
// opzioni.anno, each year numbered from 1, transit ledger entries of the
// posted invoices, staged received e-invoices, and lock rows of interrupted
// jobs on documents of the last year only (the earlier years are wholly
// printed, posted and transferred, but for the DDTs of the last weeks of the
// year before the last, not yet written to the exchange file). The same
// options give the same rows.
// Failures raise ErroreRuntime and leave the database as it was.
RiepilogoDemo GeneraAziendaDemo(QSqlDatabase& db, Dialetto dialetto, const OpzioniDemo& opzioni,
                                const AvanzamentoDemo& avanzamento = {});

// Fills the menu tables (towns and company parameters) in one transaction.
void GeneraMenuDemo(QSqlDatabase& db, Dialetto dialetto, const OpzioniDemo& opzioni);
