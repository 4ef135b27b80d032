#pragma once

class StatoRipristino;

// The steps that finish or abandon an interrupted edit of a document (an
// invoice or a DDT, by stato.dialogo) made through the staging tables.

// Phases "0", "9" (asking first) and "U" (without asking): nothing reached
// the live rows; the staging set is emptied and the lock released.
void RiprDocCrea(StatoRipristino& stato, bool pbChiedi);
// Phases "7", "A", "P": "&Salva" moves the staged rows live and empties the
// staging set; "&Cancella" drops the edit, putting the lots back first.
void RiprDocGest(StatoRipristino& stato);
// Phase "B": the copy-back is done again, deleting the live rows first;
// then the staging set is emptied and the lock released.
void RiprDocCancMod(StatoRipristino& stato);
// Phase "8": the copy-back is done again; then as phase "B".
void RiprDocAggDet(StatoRipristino& stato);
// Phase "S": only the lock is released.
void RiprDocSpese(StatoRipristino& stato);
