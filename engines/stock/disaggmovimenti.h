#pragma once

#include <QString>

class Avanzamento;
class RecDat;
struct ContestoAzienda;

// The row runs of a stock movement of the company `contesto`, reporting on
// `avanzamento` (opened and closed by the run with `pvAvanzProprio`): each
// walks the detail rows ("D") or the level rows (any other kind) of one
// movement in key order and handles every row in a transaction of its own (the
// row's effect on the article summaries, its removal, copy or state), so that
// an interrupted run leaves each row wholly done or untouched. Lock and change
// conflicts (3260, 3197) are retried, then asked about ("Dati in uso da altri:
// RIPROVARE"); any other row error rolls the row back and, with `piModoErr`
// -2, stops the run with the error number (also written into `piModoErr`);
// with 0 it is shown in the error report and the run goes on with the next
// row; other values go on silently. A row that failed is left where it was,
// and the run then returns the number of its last row error; 0 means every row
// was handled.
//
// A live row is removed or marked only if it is still as the run read it,
// and that step comes first in its transaction: a reversal touches a row not
// in state "2" (effect removed), a posting of the rows in state "2"
// (`pbSoloStato2`) a row still in that state, any other posting of live rows
// a row still there. If another program has handled the row since the run
// read its page, the step touches no row: the unit is rolled back without
// touching the summaries, the error 3167 (ErroriDb::RecordEliminato, "Riga
// già disaggiornata da un altro programma ...", or "aggiornata" for a
// posting) is reported as any row error, and the run stops there, whatever
// `piModoErr`, leaving the other rows to the program that now owns the job.
// A staged row is posted only if its copy into the live table copied it
// ("Riga non copiata nella tabella ..." otherwise, a row error as above).

// Reversal run: removes the effect of the live rows of the kind and deletes
// them (`pbCancella`) or marks them with `psFlagStato`. The run reads its
// rows itself, a page at a time (so that it holds one page however long the
// movement), without a recordset: `psRsRighe` is left as the caller gave it.
int DisaggMovimenti(const ContestoAzienda& contesto, Avanzamento& avanzamento, int piAnno, long plNumReg,
                    RecDat& pgRecDat, QString& psRsRighe, const QString& psTipoRighe, bool pvAvanzProprio,
                    QString& psRsTes, bool pbCancella, const QString& psFlagStato, int& piModoErr);

// Posting run: applies the staged rows of the kind and moves each into the
// live table (`pbDaAppoggio`), or re-applies live rows (only those in state
// "2" with `pbSoloStato2`) and marks them with `psFlagStato`. An empty
// `psRsRighe` makes the run read its own rows, a page at a time; otherwise it
// walks the caller's recordset of that name.
int AggMovimenti(const ContestoAzienda& contesto, Avanzamento& avanzamento, int piAnno, long plNumReg, RecDat& pgRecDat,
                 const QString& psTipoRighe, bool pvAvanzProprio, QString& psRsTes, QString& psRsRighe,
                 bool pbDaAppoggio, const QString& psFlagStato, int& piModoErr, bool pbSoloStato2);
