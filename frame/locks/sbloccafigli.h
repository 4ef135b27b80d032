#pragma once

#include <QString>

struct ContestoAzienda;

// The child rows of the job journal: the rows a job takes under the row of
// its document (PadreTipo, PadreAnno, PadreNumReg), one for each movement it
// works on. Codes (the parent's and the child's kind, the job code) match as
// StessoCodice (giornale.h) says; the user as stored. A delete that finds no
// row is no error: none was left; a failed delete raises ErroreRuntime and
// leaves every row where it was.

// Deletes every child row of the document (padreTipo, padreAnno, padreNumReg).
void SbloccaFigli(const ContestoAzienda& contesto, const QString& padreTipo, int padreAnno, long padreNumReg);
// Deletes the child rows of kind `tipo` that `utente` holds under the
// document (padreTipo, padreAnno, padreNumReg).
void SbloccaFigli(const ContestoAzienda& contesto, const QString& padreTipo, int padreAnno, long padreNumReg,
                  const QString& tipo, const QString& utente);
// Deletes the rows of job `gestione` and kind `tipo` that `utente` holds,
// each only when no child row is left under it: a row that still has
// children stays, so that none is left without its parent.
void SbloccaSenzaFigli(const ContestoAzienda& contesto, const QString& gestione, const QString& tipo,
                       const QString& utente);
