#include "jobs/recovery/run/leggireclocktra.h"

#include "frame/locks/gggestrs.h"
#include "jobs/recovery/run/statoripristino.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

bool LeggiRecLockTra(StatoRipristino& stato, const QString& psGestione)
{
    if (!stato.msRsLockDoc.isEmpty()) return true;
    const QString lavoro = QStringLiteral("SELECT * FROM LockGest WHERE UPPER(TRIM(Gestione)) = ")
                           + stato.contesto.Lit(psGestione.trimmed().toUpper(), TipoTesto)
                           + QStringLiteral(" AND Anno = ") + stato.contesto.Lit(stato.miAnnoDoc, TipoIntero)
                           + QStringLiteral(" AND NumReg = ")
                           + stato.contesto.Lit(static_cast<qlonglong>(stato.mlNumDoc), TipoLungo)
                           + QStringLiteral(" AND COALESCE(TRIM(PadreTipo), '') = ''");
    RecDat& rs = ggGestRs();
    // The selected row is looked up by its key first, so that the journal is
    // not scanned once per job while it holds many interrupted ones; a row
    // whose Tipo is stored padded is found by the scan.
    const QString& tipo = stato.riga.padre.tipo;
    if (!tipo.isEmpty()) {
        stato.msRsLockDoc = rs.Open(*stato.contesto.db, stato.contesto.connessione, QString(),
                                    lavoro + QStringLiteral(" AND Tipo = ") + stato.contesto.Lit(tipo, TipoTesto),
                                    false, RsAggiornabile);
        if (!rs.NoRecords(stato.msRsLockDoc)) return true;
        rs.Close(stato.msRsLockDoc);
    }
    stato.msRsLockDoc =
        rs.Open(*stato.contesto.db, stato.contesto.connessione, QString(), lavoro, false, RsAggiornabile);
    if (!rs.NoRecords(stato.msRsLockDoc)) return true;
    stato.Avviso(QStringLiteral("La Fattura è già stata sbloccata"));
    return false;
}
