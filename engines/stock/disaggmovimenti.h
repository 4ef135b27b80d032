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
