#pragma once

#include "tools/demogen/casuale.h"
#include "tools/demogen/documento.h"

// Makes up the rows and expenses of a document for a customer: articles at
// the customer's price list, discounts, level rows for sizes and colours (a
// single "~ç~" level row otherwise), serial numbers and lots where the
// article carries them, transport and collection charges; then the totals and,
// for an invoice, the instalments. `matricole` numbers the serial numbers
// across the company.
void ComponiDocumento(Documento& doc, Casuale& caso, const Anagrafiche& anagrafiche, int& matricole);
