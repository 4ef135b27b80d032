#pragma once

#include <QString>

class StatoRipristino;

// Undoes one stock movement that an interrupted job left behind: moves its
// lock row (the current row of the lock recordset `nomeRsLock` in ggGestRs())
// to phase "6", reverses and deletes its level rows (only when the company
// manages levels, "Mag.GesTaglie" "S") and detail rows, deletes its serial
// numbers, lot rows and header, then deletes the lock row (`chiudi` also
// closes the recordset). Every call starts with no errors; the errors go to
// `numErrori` and `errori` (lines "Errore n°... in  di Evade Ddt", 30 at
// most). A failure leaves the lock row at the phase reached, and a second
// call finishes: a lock that cannot be written stops before anything
// changes; rows that could not be reversed stop it before the deletes, and
// so do rows another program reversed since this call read them ("Righe già
// disaggiornate da un altro programma": that program owns the undo now).
void RipriMovDdt(const StatoRipristino& stato, int anno, long numReg, QString& nomeRsLock, int& numErrori,
                 QString& errori, bool chiudi);
