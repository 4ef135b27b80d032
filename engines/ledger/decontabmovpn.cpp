/*
 * Undoes a posted journal movement found by Anno and NumReg. The rows are first read back to
 * reverse the account progressives and only then deleted, because the reversal has no other source
 * for accounts and amounts. The table names come from the movement type, and the deletions run
 * from the VAT rows through the rows to the header. Database errors leave here as false with a
 * number and a text.
 */
#include "engines/ledger/decontabmovpn.h"

#include "engines/ledger/aggiornapdcprog.h"
#include "engines/ledger/anagrafichecontabili.h"
#include "engines/ledger/tabelleprimanota.h"
#include "frame/core/contestoazienda.h"
#include "frame/db/transazione.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <optional>

namespace {

// Every column is qualified with the table name, so the same clause fits a plain Delete and the
// joined Select below, where Anno and NumReg exist in both rows and header.
QString Chiave(const ContestoAzienda& contesto, const QString& tabella, int anno, long numReg)
{
    return QStringLiteral(" where ") + tabella + QStringLiteral(".Anno=") + contesto.Lit(anno, TipoIntero)
           + QStringLiteral(" and ") + tabella + QStringLiteral(".NumReg=")
           + contesto.Lit(static_cast<qlonglong>(numReg), TipoLungo);
}

// Takes every row of the movement out of the progressives of its account.
// The causal type (an opening registration, "AP", moves SaldoIniziale) comes
// with the rows: empty when the header or its causal is missing.
void StornaProgressivi(const ContestoAzienda& contesto, const TabellePrimaNota& t, int anno, long numReg)
{
    const QString& r = t.righe;
    RecDat rd;
    // Left joins keep the rows whose header or causal is missing, so their amounts are still
    // reversed.
    const QString righe = rd.Open(
        *contesto.db, contesto.connessione, QString(),
        QStringLiteral("Select %1.Anno, %1.TipoPartita, %1.GruppoPartita, %1.MastroPartita, %1.ContoPartita,"
                       " %1.DareAvere, %1.Importo, Causali.TipoCausale from (%1 left join %2 on %2.Anno = %1.Anno"
                       " and %2.NumReg = %1.NumReg) left join Causali on Causali.Causale = %2.Causale")
                .arg(r, t.testate)
            + Chiave(contesto, r, anno, numReg),
        false, RsSolaLettura);
    if (rd.NoRecords(righe)) return;
    // One read is enough: all the rows share Anno and NumReg, and so the header that gives the
    // causal.
    const QString tipoCausale = rd.Value(righe, QStringLiteral("TipoCausale")).toString();
    for (; !rd.Eof(righe); rd.MoveNext(righe)) {
        StornaPdcProg(contesto, RigaProgressiviDi(rd, righe, tipoCausale));
    }
}

}  // namespace

bool CancellaMovPn(const ContestoAzienda& contesto, const QString& psTabella, int piAnno, long plNumReg, long& plNumErr,
                   QString& psErr)
{
    // The error is caught here, so a caller learns of it only from the result and has to test each
    // call. A movement with no rows in the table still counts as deleted.
    try {
        contesto.db->Execute(contesto.connessione, QStringLiteral("Delete from ") + psTabella
                                                       + Chiave(contesto, psTabella, piAnno, plNumReg));
        return true;
    } catch (const ErroreRuntime& errore) {
        plNumErr = UtilComuni::NumeroErrore(errore.numero());
        psErr = errore.descrizione();
        return false;
    }
}

bool DeContabMovPn(const ContestoAzienda& contesto, int piAnno, long plNumReg, long& plNumErr, QString& psErr,
                   bool pbTransazioneEsterna, bool pbCancTestata, const QString& psTipoMov)
{
    plNumErr = 0;
    psErr.clear();
    const TabellePrimaNota t = TabellePrimaNota::DiTipo(psTipoMov);
    // An unknown type stops before a transaction is opened or a statement is run.
    if (!t.Valide()) {
        plNumErr = 5;
        psErr = QStringLiteral("Tipo di movimento di prima nota sconosciuto: ") + psTipoMov;
        return false;
    }
    try {
        // Declared inside the try, so that an early return or an exception destroys it before
        // Conferma and rolls its work back. With an outside transaction it stays empty, and after
        // false the caller must undo the steps already done.
        std::optional<Transazione> transazione;
        if (!pbTransazioneEsterna) transazione.emplace(contesto);
        if (StessoCodice(psTipoMov, "N")) StornaProgressivi(contesto, t, piAnno, plNumReg);
        if (!CancellaMovPn(contesto, t.iva, piAnno, plNumReg, plNumErr, psErr)) return false;
        if (!CancellaMovPn(contesto, t.righe, piAnno, plNumReg, plNumErr, psErr)) return false;
        if (pbCancTestata && !CancellaMovPn(contesto, t.testate, piAnno, plNumReg, plNumErr, psErr)) return false;
        if (transazione) transazione->Conferma();
        return true;
    } catch (const ErroreRuntime& errore) {
        plNumErr = UtilComuni::NumeroErrore(errore.numero());
        psErr = errore.descrizione();
        return false;
    }
}
