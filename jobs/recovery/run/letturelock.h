#pragma once

#include <QString>

class StatoRipristino;

// The lock-row readers of the steps. Each opens its LockGest rows in
// ggGestRs() (so that the lock services and AvanzaFase act on them) under one
// name of the run's state: within a run the first call decides, and a later
// call returns true without reading again, also when the first found
// nothing. With no row the reader shows its notice and returns false; with
// rows the first is current. A failing read raises ErroreRuntime.

// Invoice dialog: the lock row of the selected document by job code, year
// and number (msRsLockDoc). Notice "La Fattura è già stata sbloccata".
bool LeggiRecLockFAT(StatoRipristino& stato, const QString& psGestione);
// DDT dialog: the DDT's lock row by job code (or, with `pbTipo`, as the
// lock of type "D" whatever its job), year and number (msRsLockDoc); also
// sets miAnnoRiga and mlNumRiga to the selected row's year and number.
// Notice "Il Ddt è già stato sbloccato".
bool LeggiRecLockDDT(StatoRipristino& stato, const QString& psGestione, bool pbTipo);
// The document's stock-movement lock rows (msRsLockMov). Invoice dialog: the
// movement locks (Tipo "M") under the invoice's own lock; for a summary
// invoice every such child under that job code, the first not at "0" left
// current;
// otherwise the selected row's child. Notice "Il record di lock non
// è stato trovato. [" statement "], kgsOk". DDT dialog: the selected row's
// child of type "M"; notice "Il Ddt è già stato sbloccato".
bool LeggiRecLockMMag(StatoRipristino& stato, const QString& psGestione);
// Every child lock row of the document under the job code (msRsLockMovRie).
// Invoice dialog: parent type `psPadreTipo`; DDT dialog: parent type "D"
// (`psPadreTipo` is not read) and mbDueMovimenti set when there are exactly
// two. Notice "Il movimento è già stato sbloccato".
bool LeggiRecLockMMagRie(StatoRipristino& stato, const QString& psGestione, const QString& psPadreTipo = QString());
