/*
 * Wraps three ledger engines so that a recovery step can finish one job with a single call. Each
 * function loads the engine's input fields, launches it and, where there is something to report,
 * reads the outcome from the fields the engine left behind. The launches take no document key, so
 * the fields must be filled beforehand.
 */
#include "jobs/recovery/run/motoricontab.h"

#include "engines/ledger/contabmovpn.h"
#include "engines/ledger/scdecontabfat.h"
#include "engines/posting/sccontabfat.h"
#include "frame/core/contestoazienda.h"
#include "platform/progress/avanzamento.h"

void RiprendiContabilizzazione(const ContestoAzienda& contesto, Avanzamento& avanzamento, int anno, long numRif,
                               const QString& punto)
{
    scContabFat contab(contesto);
    contab.obRipri = true;
    contab.oiAnnoFat = static_cast<int16_t>(anno);
    contab.olNumRifFat = static_cast<int32_t>(numRif);
    contab.osRiprendiDa = punto;
    contab.LanciaContab(avanzamento);
}

QString RiprendiDecontabilizzazione(const ContestoAzienda& contesto, Avanzamento& avanzamento, int anno, long numRif)
{
    scDeContabFat decontab(avanzamento, contesto);
    decontab.oiAnno = anno;
    // The engine works on a range of numbers; equal ends narrow it to this one invoice.
    decontab.olNumRifDa = numRif;
    decontab.olNumRifA = numRif;
    decontab.obRipri = true;
    decontab.LanciaDeContab();
    return decontab.osErrori;
}

EsitoCaricamento CaricaMovimentoTransito(const ContestoAzienda& contesto, int anno, long numReg)
{
    ArgContabMovPn a;
    a.psTabTes = QStringLiteral("MovPnTesFatt");
    a.psTabDett = QStringLiteral("MovPnDettFatt");
    a.psTabIva = QStringLiteral("MovPnIvaFatt");
    a.pbRinumera = -1;
    a.pbCreaScad = -1;
    a.piAnno = anno;
    a.plNumRegDa = numReg;
    a.plNumRegA = numReg;
    a.pbTranEsterna = 0;
    a.pbForzaScad = 0;
    a.pbSoloScad = 0;
    a.pbNumMinOrig = -1;
    a.psTipo = QStringLiteral("N");
    a.psNotaVar = QStringLiteral("X");
    a.pbCopiaOrig = 0;
    a.piTipoSpese = 0;
    a.puPercSpese = Currency();
    a.puArrotSpese = Currency::fromDouble(1000);
    a.psArrotSpese = QStringLiteral("5");
    a.pdSpeseMin = 0;
    a.pdSpeseMax = 0;
    ContabMovPn(contesto, a);
    // The results are read from the argument block after the call. The braces fill
    // EsitoCaricamento by position, so reordering its fields would put values in the wrong place.
    return {a.piAnnoCont, a.plNumRegCont, a.psMsg, a.piNerr, a.psErr};
}
