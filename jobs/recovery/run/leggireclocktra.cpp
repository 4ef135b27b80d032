#include "jobs/recovery/run/leggireclocktra.h"

#include "frame/locks/gggestrs.h"
#include "jobs/recovery/run/statoripristino.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

bool LeggiRecLockTra(StatoRipristino& stato, const QString& psGestione)
{
    if (!stato.msRsLockDoc.isEmpty()) return true;
    const Dialetto d = stato.contesto.dialetto;
    const QString sql = QStringLiteral("SELECT * FROM LockGest WHERE UPPER(TRIM(Gestione)) = ")
                        + UtilComuni::ValoreSql(psGestione.trimmed().toUpper(), TipoTesto, d)
                        + QStringLiteral(" AND Anno = ") + UtilComuni::ValoreSql(stato.miAnnoDoc, TipoIntero, d)
                        + QStringLiteral(" AND NumReg = ")
                        + UtilComuni::ValoreSql(static_cast<qlonglong>(stato.mlNumDoc), TipoLungo, d)
                        + QStringLiteral(" AND COALESCE(TRIM(PadreTipo), '') = ''");
    RecDat& rs = ggGestRs();
    stato.msRsLockDoc = rs.Open(*stato.contesto.db, stato.contesto.connessione, QString(), sql, false, RsAggiornabile);
    if (!rs.NoRecords(stato.msRsLockDoc)) return true;
    stato.Avviso(QStringLiteral("La Fattura è già stata sbloccata"));
    return false;
}
