#pragma once

#include <QString>
#include <cstdint>

struct ContestoAzienda;
struct FamigliaDocumento;

// Why the document (anno, numero) of `famiglia` (invoices or DDTs), found
// in deletion, cannot be given back to use as it stands, in one Italian
// line; empty when it can. It can when it is whole and no source has given
// it up: its header and at least one row are there (the rows are the first
// table a deletion empties), and no source document it names still exists
// (DisaggiornamentoProvenienza::SorgentiEsistenti, as the sources are given
// back before the document's tables are emptied: an existing source no
// longer counts it; for an invoice also the DDTs its FatAccum rows sum).
// Nothing is written.
QString MotivoNonRiabilitabile(const ContestoAzienda& contesto, const FamigliaDocumento& famiglia, int16_t anno,
                               int32_t numero);
