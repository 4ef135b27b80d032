/*
 * Stores a row under a running key, stepping past keys that prove to be taken. The retry loop
 * knows nothing of how the row is written: it hands a key to a callback, and the recordset version
 * supplies one that sets the key field and updates.
 */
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

void ScriviNoKeyDoppia(const std::function<void(long)>& scrivi, long& plChiave, const QString& origine)
{
    // A key taken meanwhile is retried with the next: the transaction goes on.
    const RipristinoPerIstruzione ripristino;
    for (int rifiuti = 0;;) {
        try {
            scrivi(plChiave);
            return;
        } catch (const ErroreRuntime& errore) {
            // Refusals 1 to 10 move on to another key and the 11th is raised: starting at 50, the
            // last key tried is 60.
            if (!ChiaveOccupata(errore.numero()) || ++rifiuti > TentativiUlteriori)
                throw ErroreRuntime(errore.numero(), errore.descrizione(), origine);
            ++plChiave;
        }
    }
}

void UpdateNoKeyDoppia(RecDat& pgRecDat, const QString& psNomeRec, const QString& psCampoChiave, long& plChiave)
{
    plChiave = UtilComuni::ConvNumero(pgRecDat.Value(psNomeRec, psCampoChiave));
    const long primo = plChiave;
    ScriviNoKeyDoppia(
        [&](long chiave) {
            // The row already holds the first key, so the field is set only after a raise.
            if (chiave != primo) pgRecDat.SetValue(psNomeRec, psCampoChiave, static_cast<qlonglong>(chiave));
            pgRecDat.Update(psNomeRec);
        },
        plChiave, QStringLiteral("UpdateNoKeyDoppia"));
}
