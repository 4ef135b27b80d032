#pragma once

#include <QString>

class Avanzamento;
struct ContestoAzienda;

// The ledger engines as the recovery of interrupted ledger jobs runs them:
// each call finishes one job of one invoice or one transit movement.

// Runs the posting of the invoice (anno, numRif) again in resume mode from
// the resume point `punto` ("1", "5", "6" or empty); the engine shows its
// own messages and deletes the invoice's journal row when it finishes.
void RiprendiContabilizzazione(const ContestoAzienda& contesto, Avanzamento& avanzamento, int anno, long numRif,
                               const QString& punto);

// Runs the un-posting of the invoice (anno, numRif) again in resume mode;
// the engine shows its own errors and deletes the journal row when it
// finishes. Returns the refusals and warnings it collected (osErrori).
QString RiprendiDecontabilizzazione(const ContestoAzienda& contesto, Avanzamento& avanzamento, int anno, long numRif);

// What the transfer of one transit movement into the general ledger gave back.
struct EsitoCaricamento {
    int annoCont = 0;     // the registration written
    long numRegCont = 0;  // its number
    QString messaggio;    // "Non ci sono movimenti nell'intervallo" when the movement is no longer in transit
    int errori = 0;
    QString testoErrori;
};

// Transfers the transit movement (anno, numReg) of MovPnTesFatt into the
// general ledger with a new number, its open items created, one transaction.
EsitoCaricamento CaricaMovimentoTransito(const ContestoAzienda& contesto, int anno, long numReg);
