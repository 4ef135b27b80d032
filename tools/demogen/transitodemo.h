#pragma once

#include "platform/util/dialetto.h"

#include <QSqlDatabase>

// Adds `numero` posted invoices of year `anno` (FatTest in state "C", NumRif
// and document number from `primo`) to a demo company that already has its
// masters, each with a transit entry of one registration ready for the ledger
// transfer: the customer's debit for the total, the revenue's credit with its
// VAT, the VAT account's credit, and one VAT line. Customers and their
// payments are taken in turn from the company's customer accounts. Amounts
// follow from the invoice number, so the same arguments give the same rows.
// One transaction; failures raise ErroreRuntime.
void GeneraTransitoDemo(QSqlDatabase& db, Dialetto dialetto, int anno, int numero, int primo = 1);

// A demo company for the ledger runs: the masters of a small demo company of
// the year before (its transit entries, open items, posted invoices and lock
// rows removed), then `numero` posted invoices of `anno` with their transit
// entries (GeneraTransitoDemo).
void PreparaAziendaTransito(QSqlDatabase& db, Dialetto dialetto, int anno, int numero);
