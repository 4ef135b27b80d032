#pragma once

#include "tools/demogen/documento.h"

// Fills the totals and the VAT summary of a document from its rows and
// expenses: goods = rows "A" and "M", taxable = goods + expenses, VAT per
// code rounded to the currency's decimals, total = taxable + VAT.
void CalcolaPiede(Documento& doc, const Anagrafiche& anagrafiche);
