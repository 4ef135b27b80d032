#pragma once

class StatoRipristino;

// "Controllare lo stato di evasione della fattura riferimento n°" with the
// selected number and year: the notice that closes the ledger recovery's
// invoice steps.
void AvvisoFattura(const StatoRipristino& stato);
