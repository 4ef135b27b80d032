#include "engines/ledger/updatenokeydoppia.h"

#include "platform/data/recdat.h"
#include "platform/data/ripristinoperistruzione.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

namespace {

constexpr long ChiaveDuplicata = 3022;
constexpr long ChiamataOdbcFallita = 3146;
constexpr int TentativiUlteriori = 10;

bool ChiaveOccupata(long numero)
{
    return numero == ChiaveDuplicata || numero == ChiamataOdbcFallita;
}

}  // namespace

void UpdateNoKeyDoppia(RecDat& pgRecDat, const QString& psNomeRec, const QString& psCampoChiave, long& plChiave)
{
    plChiave = UtilComuni::ConvNumero(pgRecDat.Value(psNomeRec, psCampoChiave));
    // A key taken meanwhile is retried with the next: the transaction goes on.
    const RipristinoPerIstruzione ripristino;
    for (int rifiuti = 0;;) {
        try {
            pgRecDat.Update(psNomeRec);
            return;
        } catch (const ErroreRuntime& errore) {
            if (!ChiaveOccupata(errore.numero()) || ++rifiuti > TentativiUlteriori)
                throw ErroreRuntime(errore.numero(), errore.descrizione(), QStringLiteral("UpdateNoKeyDoppia"));
            plChiave = UtilComuni::ConvNumero(pgRecDat.Value(psNomeRec, psCampoChiave)) + 1;
            pgRecDat.SetValue(psNomeRec, psCampoChiave, static_cast<qlonglong>(plChiave));
        }
    }
}
