// The steps of an interrupted invoice un-posting (journal Gestione "7").

#include "frame/locks/comlock.h"
#include "frame/locks/gggestrs.h"
#include "frame/locks/giornale.h"
#include "frame/locks/sbloccafigli.h"
#include "jobs/recovery/run/avvisofattura.h"
#include "jobs/recovery/run/leggireclocktra.h"
#include "jobs/recovery/run/motoricontab.h"
#include "jobs/recovery/run/passicontab.h"
#include "jobs/recovery/run/statoripristino.h"
#include "platform/data/erroridb.h"
#include "platform/data/recdat.h"
#include "platform/menu/menuclient.h"
#include "platform/util/errore.h"

namespace {

// Deletes the child locks of kind `tipo` that the current user holds under
// the job's journal row.
void CancellaFigli(const StatoRipristino& stato, const QString& tipo)
{
    const std::optional<VoceGiornale> lavoro = VoceCorrente(ggGestRs(), stato.msRsLockDoc);
    if (!lavoro)
        throw ErroreRuntime(ErroriDb::NessunRecordCorrente,
                            QStringLiteral("La riga del giornale della fattura non è più disponibile"));
    SbloccaFigli(stato.contesto, lavoro->tipo, lavoro->anno, lavoro->numReg, tipo, stato.contesto.menu->Utente());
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
