#pragma once

class StatoRipristino;

// The steps that recover an interrupted DDT-to-invoice run and resume an
// interrupted document deletion, in both recovery dialogs (the dialog is
// stato.dialogo).

// DDT-to-invoice run (invoice dialog, job "0"), whatever the phase.
void RiprEvaDDT(StatoRipristino& stato);
// Deletion: phase "D" (source documents being un-updated) and "6" (the
// document's stock movement being reversed); the flag is the dispatcher's
// argument.
void RiprDisAggDocProv(StatoRipristino& stato);
void RiprMovCancTest(StatoRipristino& stato, bool pbChiedi);
