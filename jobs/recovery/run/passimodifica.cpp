#include "jobs/recovery/run/passimodifica.h"

#include "engines/docupdate/appoggiodocumento.h"
#include "engines/stock/lotti.h"
#include "frame/db/transazione.h"
#include "frame/locks/comlock.h"
#include "jobs/recovery/run/letturelock.h"
#include "jobs/recovery/run/servizipasso.h"
#include "jobs/recovery/run/statoripristino.h"

#include <optional>

namespace {

// The document's lock row, current in msRsLockDoc; without it the step stops.
bool LockPresente(StatoRipristino& stato)
{
    const bool trovato = stato.Fattura() ? LeggiRecLockFAT(stato, QStringLiteral("F"))
                                         : LeggiRecLockDDT(stato, QStringLiteral("D"), false);
    if (!trovato) stato.miEsitoPasso = 1;
    return trovato;
}

// Deletes the document's rows from every staging table of the family.
bool SvuotaAppoggio(const StatoRipristino& stato)
{
    const FamigliaDocumento& f = stato.famiglia;
    return CancDocTabelle(stato.contesto, stato.miAnnoDoc, stato.mlNumDoc, f.DettagliApp, f.LivelliApp, std::nullopt,
                          true, f.MatricoleApp, f.RintracciaApp, f.DettagliFeApp);
}

// Empties the staging set and releases the lock as one unit, so that a run
// stopped in between leaves both for the next run to finish; the lock stays
// when a staging table's name is refused.
void SvuotaESblocca(StatoRipristino& stato)
{
    Transazione unita(stato.contesto);
    if (!SvuotaAppoggio(stato)) return;
    SbloccaDocumento(stato.msRsLockDoc, true);
    unita.Conferma();
}

// The staged rows copied over the live ones; then the lock goes when the
// copy-back succeeded (else it stays at the last phase written).
bool RiportaDaAppoggio(StatoRipristino& stato, bool cancellaPrima)
{
    return RipriDocDaAppoggio(stato.contesto, stato.famiglia, stato.miAnnoDoc, stato.mlNumDoc, false, cancellaPrima,
                              stato.msRsLockDoc, false);
}

// Before the staged edit is dropped the lots go back to the state the live
// rows give; false, with a notice, when some lot could not be decided: the
// staging set and the lock stay for a second run once the lot is put right.
bool LottiRipristinati(const StatoRipristino& stato)
{
    const FamigliaDocumento& f = stato.famiglia;
    const int esito =
        AggLottiDocRipr(stato.contesto, stato.miAnnoDoc, stato.mlNumDoc, f.Testata, f.Rintraccia, f.RintracciaApp,
                        stato.Fattura() ? QStringLiteral("f") : QStringLiteral("d"), stato.msLottiCausaliNoMovCar);
    if (esito == 0) return true;
    stato.Avviso(esito > 0 ? QStringLiteral("Lotti di cui non è stato possibile ricalcolare lo stato: %1\r\n"
                                            "Il documento resta bloccato: sistemare i lotti e ripetere il ripristino")
                                 .arg(esito)
                           : QStringLiteral("Impossibile leggere le righe dei lotti del documento\r\n"
                                            "Il documento resta bloccato: ripetere il ripristino"));
    return false;
}

}  // namespace

void RiprDocCrea(StatoRipristino& stato, bool pbChiedi)
{
    if (pbChiedi && !stato.Conferma(QStringLiteral("Azzero i file d'appoggio"))) {
        stato.miEsitoPasso = 1;
        return;
    }
    if (!LockPresente(stato)) return;
    stato.ApriAvanzamento(QStringLiteral("Azzero i file d'appoggio"));
    stato.mbInElab = true;
    SvuotaESblocca(stato);
}

void RiprDocGest(StatoRipristino& stato)
{
    enum { Salva = 1, Cancella = 2 };
    const int risposta = stato.Domanda(
        (stato.Fattura() ? QStringLiteral("Fattura in gestione") : QStringLiteral("DDT in gestione"))
            + QStringLiteral("\r\nTerminare l'elaborazione del dettagli (Salva)\r\no Cancellare i dettagli"),
        {QStringLiteral("&Salva"), QStringLiteral("&Cancella"), QStringLiteral("&Annulla")});
    if (risposta != Salva && risposta != Cancella) {
        stato.miEsitoPasso = 1;
        return;
    }
    if (!LockPresente(stato)) return;
    if (risposta == Salva) {
        stato.mbInElab = true;
        VerifRenum(stato, stato.miAnnoDoc, stato.mlNumDoc);
        if (!RiportaDaAppoggio(stato, true)) return;
    } else {
        stato.ApriAvanzamento(QStringLiteral("Ripristino dettaglio in gestione"));
        stato.mbInElab = true;
        if (!LottiRipristinati(stato)) return;
    }
    SvuotaESblocca(stato);
}

namespace {

// Phases "B" and "8": the copy-back done again once confirmed; when it
// succeeded the staging set is emptied and the lock goes, as at the end of an
// edit that was not interrupted.
void RiprendiCopia(StatoRipristino& stato, const QString& domanda, bool cancellaPrima)
{
    if (!stato.Conferma(domanda)) {
        stato.miEsitoPasso = 1;
        return;
    }
    if (!LockPresente(stato)) return;
    stato.mbInElab = true;
    if (RiportaDaAppoggio(stato, cancellaPrima)) SvuotaESblocca(stato);
}

}  // namespace

void RiprDocCancMod(StatoRipristino& stato)
{
    RiprendiCopia(stato,
                  QStringLiteral("Dettaglio in Disaggiornamento per Modifica Testata\r\n"
                                 "Completare il Disaggiornamento ed eseguire l'Aggiornamento"),
                  true);
}

void RiprDocAggDet(StatoRipristino& stato)
{
    RiprendiCopia(stato, QStringLiteral("Dettaglio in Aggiornamento\r\nCompletare l'Aggiornamento"), false);
}

void RiprDocSpese(StatoRipristino& stato)
{
    if (LockPresente(stato)) SbloccaDocumento(stato.msRsLockDoc, true);
}
