// The steps of an interrupted invoice un-posting (journal Gestione "7").

#include "jobs/recovery/run/motoricontab.h"
#include "jobs/recovery/run/passicontab.h"

void PassiContab::RiprDocLockRipri(bool)
{
    if (!LeggiRecLockFAT(QStringLiteral("7"))) return Interrompi();
    // At phase "0" nothing of the invoice was removed yet; the child locks
    // its movements got while someone else held one of them go with it,
    // transit ("T") and ledger ("C") alike.
    CancellaFigli(QStringLiteral("T"));
    CancellaFigli(QStringLiteral("C"));
    Sblocca();
    AvvisoFattura();
}

void PassiContab::RiprDocContRip(const QString&, bool pbChiedi)
{
    if (!LeggiRecLockFAT(QStringLiteral("7"))) return Interrompi();
    if (pbChiedi && Chiedi(QStringLiteral("Continuo con la decontabilizzazione della fattura?"),
                           QStringLiteral("&Esegui"), QStringLiteral("&Annulla"))
                        == 2)
        return Interrompi();
    const int anno = AnnoLock();
    const long numRif = NumRegLock();
    ChiudiLettura();
    const QString errori = RiprendiDecontabilizzazione(m_contesto, m_avanzamento, anno, numRif);
    // Why the engine refused the invoice (open items in a remittance,
    // printed registers) comes before the notice that sends the user to it.
    if (!errori.isEmpty()) Avviso(errori);
    AvvisoFattura();
}
