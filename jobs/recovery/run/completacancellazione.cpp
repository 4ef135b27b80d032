/*
 * Deletes a document table by table, its rows before its header. The table list is built once and
 * serves two modes: without a lock recordset each delete stands alone and the first failure stops
 * the rest; with one, the deletes and the release of the journal row share a transaction that
 * counts only once Conferma is reached.
 */
#include "jobs/recovery/run/completacancellazione.h"

#include "frame/core/contestoazienda.h"
#include "frame/core/famigliadocumento.h"
#include "frame/db/transazione.h"
#include "frame/locks/comlock.h"
#include "frame/locks/gggestrs.h"
#include "frame/messages/msgerrori.h"
#include "jobs/recovery/run/cancrighetab.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"

#include <QList>
#include <optional>

namespace {

// A table to empty and the two columns that pick out the document in it; the year column is "Anno"
// unless stated.
struct TabellaRighe {
    QString tabella;
    QString colonnaNumero;
    QString colonnaAnno = QStringLiteral("Anno");
};

// The tables that hold the document's rows, in the order they are emptied before the header.
QList<TabellaRighe> TabelleRighe(const FamigliaDocumento& famiglia)
{
    const QString numRif = QStringLiteral("NumRif");
    QList<TabellaRighe> tabelle{{famiglia.Dettagli, numRif},
                                {famiglia.Livelli, numRif},
                                {famiglia.Matricole, numRif},
                                {famiglia.Rintraccia, QStringLiteral("NumReg")},
                                {famiglia.Spese, numRif}};
    // An empty TestataFe marks a family without e-invoice data, for which these four tables are
    // left out.
    if (!famiglia.TestataFe.isEmpty())
        tabelle << TabellaRighe{QStringLiteral("FatAccum"), QStringLiteral("FatNumRif"), QStringLiteral("FatAnno")}
                << TabellaRighe{famiglia.DettagliFe, numRif} << TabellaRighe{famiglia.TestataFe, numRif}
                << TabellaRighe{QStringLiteral("FatScadenze"), numRif};
    return tabelle;
}

}  // namespace

bool CompletaCancellazione(const ContestoAzienda& contesto, const FamigliaDocumento& famiglia, int16_t anno,
                           int32_t numero, QString* nomeRsLock)
{
    const QList<TabellaRighe> tabelle = TabelleRighe(famiglia);
    const QString testata = SqlCancRighe(contesto, famiglia.Testata, anno, numero, QStringLiteral("NumRif"));
    if (!nomeRsLock) {
        for (const TabellaRighe& t : tabelle)
            if (CancRigheTab(contesto, t.tabella, anno, numero, t.colonnaNumero, t.colonnaAnno) != 0) return false;
        contesto.db->Execute(contesto.connessione, testata);
        return true;
    }
    // Carries the error out of the block below, so that the message appears only after the
    // Transazione object has been destroyed.
    std::optional<ErroreRuntime> guasto;
    {
        Transazione unita(contesto);
        try {
            for (const TabellaRighe& t : tabelle)
                contesto.db->Execute(contesto.connessione,
                                     SqlCancRighe(contesto, t.tabella, anno, numero, t.colonnaNumero, t.colonnaAnno));
        } catch (const ErroreRuntime& errore) {
            guasto = errore;
        }
        if (!guasto) {
            // Outside the try on purpose of order: an error here or in the unlock is not kept in
            // guasto but leaves the function, and the transaction ends without Conferma.
            contesto.db->Execute(contesto.connessione, testata);
            SbloccaDocumento(*nomeRsLock, false);
            unita.Conferma();
        }
    }
    if (guasto) {
        MsgErrfrm(*guasto);
        return false;
    }
    // Done only after the confirmation; the cleared name tells the caller that the recordset is no
    // longer open.
    ggGestRs().Close(*nomeRsLock);
    nomeRsLock->clear();
    return true;
}
