#pragma once

#include <QString>
#include <cstdint>

struct ContestoAzienda;
struct FamigliaDocumento;

// Completes the deletion of a document of `famiglia` (invoices or DDTs),
// table by table, each by its own statement: rows, level rows, serial
// numbers, lots (by NumReg), expenses; for an invoice then its
// accumulated-DDT links (FatAnno, FatNumRif), its rows' and its header's
// e-invoice data and its stored instalments, which the next invoice given its
// number would otherwise inherit; the header last. A table that fails is
// shown by CancRigheTab and stops the deletion: false, the tables after it
// and the header untouched, so that the deletion can be completed later. A
// failing header delete raises ErroreRuntime. True when the document is gone.
// With `nomeRsLock`, the document's journal row that the named lock
// recordset of ggGestRs() stands on goes with the header, in one
// transaction, and the recordset is closed: a run stopped before finds the
// header, and one stopped after finds no job; never a job whose header is gone.
bool CompletaCancellazione(const ContestoAzienda& contesto, const FamigliaDocumento& famiglia, int16_t anno,
                           int32_t numero, QString* nomeRsLock = nullptr);
