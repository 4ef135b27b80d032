/*
 * Packs the movement's key, phase and texts into one lock request, passes it to BloccaDocumento
 * and returns the outcome as a small value.
 */
#include "engines/stock/bloccamovimento.h"

#include "engines/stock/fasimovimento.h"
#include "frame/locks/comlock.h"

EsitoBloccoMovimento BloccaMovimento(const ContestoAzienda& contesto, int anno, long numReg, QString& nomeRs,
                                     const QString& descrizione, bool mostraMessaggi)
{
    Blocco blocco{.stato = FasiMovimento::Bloccato,
                  .tipo = QStringLiteral("M"),
                  .anno = anno,
                  .numReg = numReg,
                  .mostraMessaggi = mostraMessaggi,
                  .nomeRs = nomeRs,
                  .descrizione = descrizione,
                  .gestione = QStringLiteral("M")};
    const int codice = BloccaDocumento(contesto, blocco);
    // BloccaDocumento reports through the request itself, so the recordset name and the holder are
    // read back after the call, whatever code it returned.
    nomeRs = blocco.nomeRs;
    return {codice, blocco.utente};
}
