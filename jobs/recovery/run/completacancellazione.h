#pragma once

#include <QString>
#include <cstdint>

struct ContestoAzienda;
struct FamigliaDocumento;

// Completes the deletion of a document of `famiglia` (invoices or DDTs):
// its rows, level rows, serial numbers, lots (by NumReg), expenses; for an
// invoice then its accumulated-DDT links (FatAnno, FatNumRif), its rows' and
// its header's e-invoice data and its stored instalments, which the next
// invoice given its number would otherwise inherit; the header last. True
// when the document is gone; a failing header delete raises ErroreRuntime.
//
// With `nomeRsLock` (the recovery's "&Completa"), every delete and the
// document's journal row that the named lock recordset of ggGestRs() stands
// on are one transaction, and the recordset is closed: a run stopped
// anywhere leaves the document whole and listed, or gone with its job, never
// a header without its rows. A failing table rolls the whole deletion back,
// is shown once the transaction is over (MsgErrfrm, so that no write lock is
// held while the user reads it) and gives false: the document and its
// journal row as they were, to be completed later.
//
// Without it (a deletion whose caller takes the journal row away itself, as
// the suite's programs delete a document) table by table, each by its own
// statement: a table that fails is shown by CancRigheTab and stops the
// deletion, false, the tables after it and the header untouched.
bool CompletaCancellazione(const ContestoAzienda& contesto, const FamigliaDocumento& famiglia, int16_t anno,
                           int32_t numero, QString* nomeRsLock = nullptr);
