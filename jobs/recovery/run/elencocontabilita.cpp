/*
 * Describes the ledger recovery list as data: a query put together from the pieces the document
 * lists use, and the common columns with a ledger choice of phase text. Nothing is read here;
 * LeggiElenco runs the query and CelleRiga calls the column functions later.
 */
#include "jobs/recovery/run/elencocontabilita.h"

#include "frame/locks/giornale.h"
#include "jobs/recovery/run/descrstatocontab.h"

ElencoGiornale ElencoContabilita(const ContestoAzienda& contesto)
{
    ElencoGiornale elenco;
    // The user is upper-cased because LeggiElenco merges neighbours whose user differs only in
    // case. With the job code ahead of the year, jobs "4" number 12, "4" number 13 and "A" number
    // 12 of one user and year stay three rows; without it the two 12s would be neighbours and
    // merge.
    elenco.sql = QStringLiteral("SELECT ") + ColonneElenco() + OrigineElenco() + QStringLiteral(" WHERE ")
                 + LavoroElenco(contesto, "F", "4") + QStringLiteral(" OR ") + LavoroElenco(contesto, "F", "7")
                 + QStringLiteral(" OR ") + LavoroElenco(contesto, "T", "A")
                 + QStringLiteral(
                     " ORDER BY UPPER(LockGest.Utente), UPPER(TRIM(LockGest.Gestione)), LockGest.Anno, "
                     "LockGest.NumReg, LockGestMov.Tipo, LockGestMov.Anno, LockGestMov.NumReg");
    elenco.colonne = ColonneComuni(QStringLiteral("Fatt./Ddt"), 800, QStringLiteral("Stato Fattura"),
                                   QStringLiteral("FlagStatoDoc"), [](const RigaGiornale& r) {
                                       const QString& gestione = r.padre.gestione;
                                       if (StessoCodice(gestione, QStringLiteral("A")))
                                           return DescrStatoEvaContabMovConFat(r.padre.stato);
                                       if (StessoCodice(gestione, QStringLiteral("4")))
                                           return DescrStatoEvaContabFat(r.padre.stato);
                                       if (StessoCodice(gestione, QStringLiteral("7")))
                                           return DescrStatoRipriContabFat(r.padre.stato);
                                       return DescrStatoFatContab(r.padre.stato);
                                   });
    // The child's columns, with the captions and widths of the invoice list.
    elenco.colonne.insert(6, {QStringLiteral("Stato Mov."), 5350});
    // The insert at 6 has already moved abs and Gestione one place on; this one leaves them at 8
    // and 9, so the two appended columns become 10 and 11.
    elenco.colonne.insert(7, {QStringLiteral("FlagStatoMOV"), 0});
    elenco.colonne.append({QStringLiteral("AnnoMov"), 0});
    elenco.colonne.append({QStringLiteral("Mov"), 0});
    return elenco;
}
