/*
 * Undoes the stock movements locked under a DDT, then frees the run's DDT lock rows. The order
 * matters: a DDT row goes only when no child is left under it, and an early stop sets miEsitoPasso
 * to 1 and returns before those rows are touched.
 */
#include "jobs/recovery/run/canclockevaddt.h"

#include "frame/locks/gggestrs.h"
#include "frame/locks/sbloccafigli.h"
#include "jobs/recovery/run/letturelock.h"
#include "jobs/recovery/run/riprimovddt.h"
#include "jobs/recovery/run/statoripristino.h"
#include "platform/data/recdat.h"

void CancLockEvaDDT(StatoRipristino& stato, const QString& utente)
{
    // With an empty msStatoMov the movement locks are not read at all, and an empty recordset name
    // then skips the loop.
    if (!stato.msStatoMov.isEmpty() && !LeggiRecLockMMagRie(stato, QStringLiteral("E"), QStringLiteral("D"))) {
        stato.miEsitoPasso = 1;
        return;
    }
    if (!stato.msRsLockMovRie.isEmpty()) {
        RecDat& rs = ggGestRs();
        if (!rs.NoRecords(stato.msRsLockMovRie)) rs.MoveFirst(stato.msRsLockMovRie);
        while (!rs.Eof(stato.msRsLockMovRie)) {
            const int anno = rs.Value(stato.msRsLockMovRie, QStringLiteral("Anno")).toInt();
            const long numReg = rs.Value(stato.msRsLockMovRie, QStringLiteral("NumReg")).toLongLong();
            // Fresh for each movement, so the test below concerns the current one alone.
            int numErrori = 0;
            QString errori;
            RipriMovDdt(stato, anno, numReg, stato.msRsLockMovRie, numErrori, errori, false);
            if (numErrori > 0) {
                stato.Avviso(QStringLiteral("Errore nella cancellazione dei mov. di magazzino:\r\n") + errori);
                stato.miEsitoPasso = 1;
                return;
            }
            rs.MoveNext(stato.msRsLockMovRie);
        }
        rs.Close(stato.msRsLockMovRie);
    }
    SbloccaSenzaFigli(stato.contesto, QStringLiteral("0"), QStringLiteral("D"), utente);
}
