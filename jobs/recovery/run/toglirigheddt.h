#pragma once

#include <cstdint>

struct ContestoAzienda;

// Takes out of the invoice (anno, numero) of an interrupted DDT-to-invoice
// run the rows made from the DDT (annoDdt, numeroDdt), with their serial
// numbers, lots, e-invoice data and, with `livelli` (levels managed), level
// rows; the rows go last. Without `accumulata` the rows taken out are those
// whose AnnoRifProv/NumRifProv name the DDT, and what hangs on them is found
// through them. With `accumulata` (RagDDT "A" or "E") they are the rows that
// FatAccum links to the DDT: their keys are read first, then what hangs on
// them, the links and the rows are deleted by key in one transaction. A
// failing statement raises ErroreRuntime; what was deleted before stays
// deleted, and taking the same DDT out again deletes the rest.
void TogliRigheDdt(const ContestoAzienda& contesto, int16_t anno, int32_t numero, int16_t annoDdt, int32_t numeroDdt,
                   bool livelli, bool accumulata);

// Deletes the invoice (anno, numero) when it has no row left: what was left
// of its rows (level rows, serial numbers, lots, accumulated-DDT links), its
// expenses, its e-invoice data, its stored instalments, then its header.
// False, and nothing deleted, when it still has rows. A failing statement
// raises ErroreRuntime.
bool CancFatturaSenzaRighe(const ContestoAzienda& contesto, int16_t anno, int32_t numero);
