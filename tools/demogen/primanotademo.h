#pragma once

#include "tools/demogen/documento.h"
#include "tools/demogen/scrittura.h"

// Writes the transit ledger entry of a posted invoice (MovPnTesFatt with its
// rows and VAT lines) under registration number `numReg`: the customer for
// the document total, a revenue or charge account per account and VAT code,
// the sales VAT account; debit and credit balance in euro. A credit note
// reverses the sides and signs its VAT lines negative. `trasferito` marks an
// entry already exported.
void ScriviMovimentoFattura(Scrittura& s, const Documento& doc, const Anagrafiche& anagrafiche, int numReg,
                            bool trasferito);
