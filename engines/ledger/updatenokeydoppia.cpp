#include "engines/ledger/updatenokeydoppia.h"

#include "platform/data/recdat.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

namespace {

constexpr int MassimoRitenti = 10;

bool ChiaveDoppia(long numero)
{
    return numero == 3022 || numero == 3146;
}

}  // namespace

void UpdateNoKeyDoppia(RecDat& pgRecDat, const QString& psNomeRec, const QString& psCampoChiave, long& plChiave)
{
    const QString fonte = QStringLiteral("UpdateNoKeyDoppia");
    int tentativi = 0;
    try {
        plChiave = UtilComuni::ConvNumero(pgRecDat.Value(psNomeRec, psCampoChiave));
    } catch (const ErroreRuntime& errore) {
        throw ErroreRuntime(errore.numero(), errore.descrizione(), fonte);
    }
    for (;;) {
        try {
            pgRecDat.Update(psNomeRec);
            return;
        } catch (const ErroreRuntime& errore) {
            if (!ChiaveDoppia(errore.numero()) || ++tentativi > MassimoRitenti)
                throw ErroreRuntime(errore.numero(), errore.descrizione(), fonte);
        }
        plChiave = UtilComuni::ConvNumero(pgRecDat.Value(psNomeRec, psCampoChiave)) + 1;
        pgRecDat.SetValue(psNomeRec, psCampoChiave, static_cast<qlonglong>(plChiave));
    }
}
