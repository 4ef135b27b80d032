#pragma once

#include "tools/demogen/documento.h"

// The instalments of a document total under its payment terms: due dates
// from the document date (or from the end of its month), amounts in equal
// parts or by the percentages of the terms, rounded, the remainder on the
// last instalment so that they add up to the total.
QList<RataDoc> CalcolaRate(const PagamentoDemo& pagamento, QDate dataDoc, Currency totale, int decimali);
