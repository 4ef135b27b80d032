/*
 * Turns a document key into a check-only lock request, so that a missing row is reported and not
 * inserted, and hands the recordset name back.
 */
#include "frame/locks/cercablocco.h"

#include "frame/locks/comlock.h"

BloccoCercato CercaBlocco(const ContestoAzienda& contesto, const QString& tipo, int anno, long numReg, QString& nomeRs)
{
    Blocco blocco{.tipo = tipo, .anno = anno, .numReg = numReg, .nomeRs = nomeRs, .soloControllo = true};
    const int esito = BloccaDocumento(contesto, blocco);
    nomeRs = blocco.nomeRs;
    return {esito, blocco.utente};
}
