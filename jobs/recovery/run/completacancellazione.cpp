#include "jobs/recovery/run/completacancellazione.h"

#include "frame/core/contestoazienda.h"
#include "frame/core/famigliadocumento.h"
#include "frame/db/transazione.h"
#include "frame/locks/comlock.h"
#include "frame/locks/gggestrs.h"
#include "jobs/recovery/run/cancrighetab.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"

#include <QList>
#include <utility>

bool CompletaCancellazione(const ContestoAzienda& contesto, const FamigliaDocumento& famiglia, int16_t anno,
                           int32_t numero, QString* nomeRsLock)
{
    const QString numRif = QStringLiteral("NumRif");
    const QList<std::pair<QString, QString>> righe{{famiglia.Dettagli, numRif},
                                                   {famiglia.Livelli, numRif},
                                                   {famiglia.Matricole, numRif},
                                                   {famiglia.Rintraccia, QStringLiteral("NumReg")},
                                                   {famiglia.Spese, numRif}};
    for (const auto& [tabella, colonna] : righe)
        if (CancRigheTab(contesto, tabella, anno, numero, colonna) != 0) return false;
    const bool fattura = !famiglia.TestataFe.isEmpty();
    if (fattura) {
        if (CancFatAccum(contesto, anno, numero) != 0) return false;
        for (const QString& tabella : {famiglia.DettagliFe, famiglia.TestataFe, QStringLiteral("FatScadenze")})
            if (CancRigheTab(contesto, tabella, anno, numero, numRif) != 0) return false;
    }
    Transazione unita(contesto);
    contesto.db->Execute(contesto.connessione, SqlCancRighe(contesto, famiglia.Testata, anno, numero, numRif));
    if (nomeRsLock) SbloccaDocumento(*nomeRsLock, false);
    unita.Conferma();
    if (nomeRsLock) {
        ggGestRs().Close(*nomeRsLock);
        nomeRsLock->clear();
    }
    return true;
}
