#pragma once

#include "frame/core/contestoazienda.h"

#include <cstdint>

// The suite's document programs as the recovery finds their traces: each
// journals itself in LockGest as the suite does (the document's lock, then
// child locks "M" at "0" under it, phases in the order of the journal) and
// does its work through the real engines, so that a run killed after any
// phase write leaves what the real program would. Each throws ErroreRuntime
// when an engine reports errors. They work on ggGestRs() and the company of
// `contesto`, which must also be the program's globals (the stock engine
// reads them).

// Print update of an invoice: "5", "1", its own movement (header and lock
// "M"), staged and posted ("2", "3"), or for a summary invoice the
// re-pricing of its DDTs' movements ("C"); commissions ("E", "F"); header
// printed, locks gone.
void StampaFattura(const ContestoAzienda& contesto, int16_t anno, int32_t numero);
// Print update of a DDT: as an invoice with its own movement, without commissions.
void StampaDdt(const ContestoAzienda& contesto, int16_t anno, int32_t numero);
// Restore from print of a printed invoice: lock "2" at "0" with its movement
// locks; movements undone ("1"), or for a summary invoice given their DDT
// values back ("C"); commissions deleted ("G"); header reset ("4"); lock gone.
void RipristinoFattura(const ContestoAzienda& contesto, int16_t anno, int32_t numero);
// Restore from print of a printed DDT: lock "1" at "0", movement undone and,
// with "RicPartLotti", its exported lot rows withdrawn ("1"); header reset
// and marker removed ("4"); lock gone.
void RipristinoDdt(const ContestoAzienda& contesto, int16_t anno, int32_t numero);
