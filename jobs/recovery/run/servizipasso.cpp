/*
 * Keeps the staged rows of a document numbered without gaps, opens the rows of the selected
 * invoice, and stops a step whose invoice header or parent lock is gone. Each helper works on the
 * run state it is given. The two that can stop a step do so by setting miEsitoPasso to 1.
 */
#include "jobs/recovery/run/servizipasso.h"

#include "engines/docupdate/recordsetfattura.h"
#include "frame/locks/comlock.h"
#include "frame/locks/gggestrs.h"
#include "jobs/recovery/run/letturelock.h"
#include "jobs/recovery/run/statoripristino.h"
#include "platform/data/dbazienda.h"

#include <QList>
#include <QVariant>

void VerifRenum(const StatoRipristino& stato, int piAnno, long plNumReg)
{
    const QString tabella = stato.famiglia.DettagliApp;
    QList<long> numeri;
    for (const QList<QVariant>& riga : stato.contesto.db->LeggiRigheLette(
             stato.contesto.connessione,
             QStringLiteral("SELECT RigDet FROM %1 WHERE Anno = ? AND NumRif = ? ORDER BY RigDet").arg(tabella),
             {piAnno, static_cast<qlonglong>(plNumReg)}))
        numeri.append(static_cast<long>(riga.value(0).toLongLong()));
    // The rows come sorted, so the last number is the largest: 1, 2, 3 ends at 3 with three rows
    // and returns, while 1, 2, 4 ends at 4 with three rows and goes on.
    if (numeri.isEmpty() || numeri.last() == numeri.size()) return;
    // The rows move up only (each new number is at most its old one) and in
    // RigDet order, so no two rows ever hold the same number on the way.
    for (int i = 0; i < numeri.size(); ++i) {
        // With 1, 3, 4 the first row stays, then 3 becomes 2 and 4 becomes 3.
        if (numeri[i] == i + 1) continue;
        stato.contesto.db->EseguiConValori(
            stato.contesto.connessione,
            QStringLiteral("UPDATE %1 SET RigDet = ? WHERE Anno = ? AND NumRif = ? AND RigDet = ?").arg(tabella),
            {i + 1, piAnno, static_cast<qlonglong>(plNumReg), static_cast<qlonglong>(numeri[i])});
    }
}

QString SqlDettDocRipr(const StatoRipristino& stato)
{
    return ApriRigheFattura(ggGestRs(), stato.contesto, static_cast<int16_t>(stato.miAnnoDoc),
                            static_cast<int32_t>(stato.mlNumDoc));
}

bool RichiediTestata(StatoRipristino& stato)
{
    if (stato.testataPresente) return true;
    stato.Avviso(QStringLiteral("Fattura anno %1 numero %2 non trovata: il lock resta")
                     .arg(stato.miAnnoDoc)
                     .arg(stato.mlNumDoc));
    stato.miEsitoPasso = 1;
    return false;
}

void RiprMancaPadre(StatoRipristino& stato)
{
    if (!stato.Conferma(QStringLiteral("Elimino lock senza padre"))) {
        stato.miEsitoPasso = 1;
        return;
    }
    // The lock is released through msRsLockDoc, so a failed read must stop here, before that name
    // is used.
    if (!LeggiRecLockDDT(stato, QString(), true)) {
        stato.miEsitoPasso = 1;
        return;
    }
    SbloccaDocumento(stato.msRsLockDoc, true);
}
