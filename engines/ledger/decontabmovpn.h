#pragma once

#include <QString>

struct ContestoAzienda;

// Removes the company's journal movement (piAnno, plNumReg) of the family
// psTipoMov ("N" general ledger, "F" second set, "A" transit): for "N" its
// rows are first taken out of PdcProg (the exact inverse of the posting;
// UltAgg untouched; rows whose account has no PdcProg row of the year change
// nothing), then its VAT rows, rows and, with pbCancTestata, header are
// deleted. With
// pbTransazioneEsterna the caller's transaction holds the work, otherwise a
// transaction of its own. True when done; false with the error number and
// text in plNumErr/psErr (its own transaction then rolled back).
bool DeContabMovPn(const ContestoAzienda& contesto, int piAnno, long plNumReg, long& plNumErr, QString& psErr,
                   bool pbTransazioneEsterna, bool pbCancTestata, const QString& psTipoMov);

// Deletes the rows of one table of a movement; false with the error on failure.
bool CancellaMovPn(const ContestoAzienda& contesto, const QString& psTabella, int piAnno, long plNumReg, long& plNumErr,
                   QString& psErr);
