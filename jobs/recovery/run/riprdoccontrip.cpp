// The steps of an interrupted invoice un-posting (journal Gestione "7").

#include "frame/locks/comlock.h"
#include "frame/locks/gggestrs.h"
#include "jobs/recovery/run/leggireclocktra.h"
#include "jobs/recovery/run/motoricontab.h"
#include "jobs/recovery/run/passicontab.h"
#include "jobs/recovery/run/statoripristino.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/menu/menuclient.h"
#include "platform/util/utilcomuni.h"

namespace {

// Deletes the child locks of kind `tipo` that the current user holds under
// the job's journal row.
void CancellaFigli(const StatoRipristino& stato, const QString& tipo)
{
    const ContestoAzienda& c = stato.contesto;
    const RecDat& rs = ggGestRs();
    const auto valore = [&](const char* campo) { return rs.Value(stato.msRsLockDoc, QLatin1String(campo)); };
    c.db->Execute(
        c.connessione,
        QStringLiteral("Delete from LockGest") + QStringLiteral(" where ") + QStringLiteral(" PadreTipo =")
            + UtilComuni::ValoreSql(valore("Tipo"), TipoTesto, c.dialetto) + QStringLiteral(" and PadreAnno =")
            + UtilComuni::ValoreSql(valore("Anno"), TipoIntero, c.dialetto) + QStringLiteral(" and PadreNumReg =")
            + UtilComuni::ValoreSql(valore("NumReg"), TipoLungo, c.dialetto) + QStringLiteral(" and Utente =")
            + UtilComuni::ValoreSql(c.menu->Utente(), TipoTesto, c.dialetto) + QStringLiteral(" and Tipo =")
            + UtilComuni::ValoreSql(tipo, TipoTesto, c.dialetto));
}

}  // namespace

void RiprDocLockRipri(StatoRipristino& stato, bool)
{
    if (!LeggiRecLockTra(stato, QStringLiteral("7"))) {
        stato.miEsitoPasso = 1;
        return;
    }
    // At phase "0" nothing of the invoice was removed yet. The child locks
    // its movements took while someone else held one of them go with it,
    // transit ("T") and ledger ("C") alike: none is left under a row that
    // is gone.
    CancellaFigli(stato, QStringLiteral("T"));
    CancellaFigli(stato, QStringLiteral("C"));
    SbloccaDocumento(stato.msRsLockDoc, true);
    AvvisoFattura(stato);
}

void RiprDocContRip(StatoRipristino& stato, const QString&, bool pbChiedi)
{
    if (!LeggiRecLockTra(stato, QStringLiteral("7"))) {
        stato.miEsitoPasso = 1;
        return;
    }
    if (pbChiedi && !stato.Conferma(QStringLiteral("Continuo con la decontabilizzazione della fattura?"))) {
        stato.miEsitoPasso = 1;
        return;
    }
    // The engine looks the journal row up itself and deletes it when it finishes.
    ggGestRs().Close(stato.msRsLockDoc);
    const QString errori =
        RiprendiDecontabilizzazione(stato.contesto, stato.avanzamento, stato.miAnnoDoc, stato.mlNumDoc);
    // Why the engine refused the invoice (open items in a remittance,
    // printed registers) comes before the notice that sends the user to it.
    if (!errori.isEmpty()) stato.Avviso(errori);
    AvvisoFattura(stato);
}
