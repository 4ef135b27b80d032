#pragma once

#include <QString>

class StatoRipristino;

// Services the steps share besides the lock readers.

// Renumbers RigDet of the document's staged rows (the family's rows staging
// table) 1, 2, 3 ... in RigDet order, when the last number differs from the
// count of rows; nothing else changes (RigLiv and the level rows stay). Each
// row is its own statement. A failing statement raises ErroreRuntime.
void VerifRenum(const StatoRipristino& stato, int piAnno, long plNumReg);

// Invoice dialog: opens in ggGestRs() the selected invoice's rows joined with
// their level rows, articles and VAT codes, in row and level order, and gives
// the recordset's name; the caller closes it.
QString SqlDettDocRipr(const StatoRipristino& stato);

// Invoice dialog: true when the selected invoice's header was found when the
// run started; otherwise shows "Fattura anno ... numero ... non trovata: il
// lock resta" and gives false, for a step that needs the header and stops
// (miEsitoPasso 1) keeping its locks.
bool RichiediTestata(StatoRipristino& stato);

// DDT dialog: removes a DDT lock row whose parent lock row is gone, after
// "Elimino lock senza padre" is confirmed: the DDT's lock of type "D" with
// the row's year and number, whatever its job code.
void RiprMancaPadre(StatoRipristino& stato);
