#pragma once

#include "tools/demogen/documento.h"
#include "tools/demogen/scrittura.h"

// Writes a DDT into the DDT tables (header, rows, level rows, expenses,
// serials, lots).
void ScriviDdt(Scrittura& s, const Documento& doc);

// Writes an invoice into the invoice tables, with its instalments and its
// e-invoice header row.
void ScriviFattura(Scrittura& s, const Documento& doc);
