// The steps of an interrupted invoice posting (journal Gestione "4").

#include "engines/posting/sccontabfat.h"
#include "frame/db/transazione.h"
#include "frame/locks/comlock.h"
#include "frame/locks/gggestrs.h"
#include "jobs/recovery/run/avvisofattura.h"
#include "jobs/recovery/run/fatturaincontabilita.h"
#include "jobs/recovery/run/leggireclocktra.h"
#include "jobs/recovery/run/motoricontab.h"
#include "jobs/recovery/run/passicontab.h"
#include "jobs/recovery/run/puntoripresacontab.h"
#include "jobs/recovery/run/rilasciocontab.h"
#include "jobs/recovery/run/statoripristino.h"
#include "platform/data/recdat.h"

void RiprDocLockConta(StatoRipristino& stato, bool pbChiedi)
{
    if (!LeggiRecLockTra(stato, QStringLiteral("4"))) {
        stato.miEsitoPasso = 1;
        return;
    }
    if (pbChiedi && !stato.Conferma(QStringLiteral("Annullo il ripristino dalla stampa della fattura"))) {
        stato.miEsitoPasso = 1;
        return;
    }
    SbloccaDocumento(stato.msRsLockDoc, true);
    AvvisoFattura(stato);
}

void RiprContabFat(StatoRipristino& stato, const QString& psStato, bool pbChiedi)
{
    if (!LeggiRecLockTra(stato, QStringLiteral("4"))) {
        stato.miEsitoPasso = 1;
        return;
    }
    const QString punto = PuntoRipresaContab(psStato);
    const QString domanda = QStringLiteral("Continuo con la contabilizzazione della fattura?");
    if (pbChiedi) {
        // The release takes back a transit entry only: an invoice already in
        // the ledger, or already posted, is never offered it.
        if (punto == FasiContab::Transito && !FatturaInContabilita(stato.contesto, stato.miAnnoDoc, stato.mlNumDoc)) {
            const int risposta = stato.Domanda(
                domanda, {QStringLiteral("&Esegui"), QStringLiteral("Ripristina fattura a non contabilizzato"),
                          QStringLiteral("&Annulla")});
            if (risposta == 2) {
                // The transit entry and the journal row go together: a run
                // stopped between them never leaves the row without its entry.
                Transazione transazione(stato.contesto);
                CancellaTransitoFattura(stato.contesto, stato.miAnnoDoc, stato.mlNumDoc);
                SbloccaDocumento(stato.msRsLockDoc, false);
                transazione.Conferma();
                ggGestRs().Close(stato.msRsLockDoc);
                stato.msRsLockDoc.clear();
                return;
            }
            if (risposta != 1) {
                stato.miEsitoPasso = 1;
                return;
            }
        } else if (!stato.Conferma(domanda)) {
            stato.miEsitoPasso = 1;
            return;
        }
    }
    // The engine looks the journal row up itself and deletes it when it finishes.
    ggGestRs().Close(stato.msRsLockDoc);
    RiprendiContabilizzazione(stato.contesto, stato.avanzamento, stato.miAnnoDoc, stato.mlNumDoc, punto);
    AvvisoFattura(stato);
}
