#include "jobs/recovery/run/passistampa.h"

#include "engines/docupdate/aggiornamentofattura.h"
#include "engines/stock/aggmovmagdaapp.h"
#include "engines/stock/fasimovimento.h"
#include "frame/config/configurazione.h"
#include "frame/db/transazione.h"
#include "frame/locks/comlock.h"
#include "frame/locks/fasi.h"
#include "frame/locks/gggestrs.h"
#include "frame/locks/sbloccafigli.h"
#include "jobs/recovery/run/fasidocumento.h"
#include "jobs/recovery/run/letturelock.h"
#include "jobs/recovery/run/lottiesportatiddt.h"
#include "jobs/recovery/run/movimenticollegati.h"
#include "jobs/recovery/run/provvigionifattura.h"
#include "jobs/recovery/run/riprimovddt.h"
#include "jobs/recovery/run/servizipasso.h"
#include "jobs/recovery/run/statoripristino.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString TabellaDelDocumento(const StatoRipristino& stato)
{
    return stato.Fattura() ? QStringLiteral("FatTest") : QStringLiteral("DdtTest");
}

// Stops the step before it changed anything.
void Ferma(StatoRipristino& stato)
{
    stato.miEsitoPasso = 1;
}

// The question, when the step asks; false (and the step stopped) on "&Annulla".
bool Chiedi(StatoRipristino& stato, bool pbChiedi, const QString& domanda)
{
    if (!pbChiedi || stato.Conferma(domanda)) return true;
    Ferma(stato);
    return false;
}

// The document's own lock of a print update.
bool LockDocStampa(StatoRipristino& stato)
{
    return stato.Fattura() ? LeggiRecLockFAT(stato, QStringLiteral("F"))
                           : LeggiRecLockDDT(stato, QStringLiteral("D"), false);
}

// The document's own lock of a restore from print.
bool LockDocRipristino(StatoRipristino& stato)
{
    return stato.Fattura() ? LeggiRecLockFAT(stato, QStringLiteral("2"))
                           : LeggiRecLockDDT(stato, QStringLiteral("1"), false);
}

QString GestioneStampa(const StatoRipristino& stato)
{
    return stato.Fattura() ? QStringLiteral("F") : QStringLiteral("D");
}

QString GestioneRipristino(const StatoRipristino& stato)
{
    return stato.Fattura() ? QStringLiteral("2") : QStringLiteral("1");
}

// The movement phase an undo acts on: the journal's phase of the listed
// child, which may have moved on since the list was read; as listed when the
// row is gone (its reader then tells).
QString FaseMovimento(const StatoRipristino& stato)
{
    if (!stato.riga.figlio) return QString();
    const VoceGiornale& figlio = *stato.riga.figlio;
    const auto voce = LeggiVoceGiornale(stato.contesto, figlio.tipo, figlio.anno, figlio.numReg);
    return voce ? voce->stato : figlio.stato;
}

void AvanzaDoc(StatoRipristino& stato, const QString& fase)
{
    AvanzaFase(stato.contesto, stato.msRsLockDoc, fase).RichiediScritta();
}

// Moves the document's lock to `fase` unless it stands there already. A step
// that goes on through several commits first writes the phase of what it is
// about to do, so that a run stopped between two of them is taken up by the
// same step: the phase, not the rows the step has already deleted, tells
// the next run what the job is doing.
void PortaAFase(StatoRipristino& stato, const QString& fase)
{
    const std::optional<VoceGiornale> voce = VoceCorrente(ggGestRs(), stato.msRsLockDoc);
    if (voce && StessoCodice(voce->stato, fase)) return;
    AvanzaDoc(stato, fase);
}

// Sets columns of the document header; with `condizione` only when it holds,
// otherwise a header that is gone is an error.
void AggiornaTestata(StatoRipristino& stato, const QString& set, const QString& condizione = QString())
{
    const long righe = stato.contesto.db->Execute(
        stato.contesto.connessione,
        QStringLiteral("UPDATE ") + TabellaDelDocumento(stato) + QStringLiteral(" SET ") + set
            + QStringLiteral(" WHERE Anno = ") + stato.contesto.Lit(stato.miAnnoDoc, TipoIntero)
            + QStringLiteral(" AND NumRif = ") + stato.contesto.Lit(qlonglong(stato.mlNumDoc), TipoLungo) + condizione);
    if (righe == 0 && condizione.isEmpty())
        throw ErroreRuntime(3021, QStringLiteral("Il documento anno %1 numero %2 non esiste più in %3")
                                      .arg(stato.miAnnoDoc)
                                      .arg(stato.mlNumDoc)
                                      .arg(TabellaDelDocumento(stato)));
}

// The child locks left under the document once its job is finished: the
// commissions run only after a complete posting, so none is still needed.
void SbloccaFigli(StatoRipristino& stato)
{
    for (const VoceGiornale& figlio :
         LeggiFigliGiornale(stato.contesto, GestioneStampa(stato), stato.miAnnoDoc, stato.mlNumDoc))
        if (StessoCodice(figlio.gestione, stato.msGestione))
            SbloccaDocumento(stato.contesto, figlio.tipo, figlio.anno, figlio.numReg);
}

// A finished print update: header printed, locks released.
void Concludi(StatoRipristino& stato)
{
    AggiornaTestata(stato, QStringLiteral("Stato = 'S'"));
    ggGestRs().Close(stato.msRsLockMov);
    stato.msRsLockMov.clear();
    SbloccaFigli(stato);
    SbloccaDocumento(stato.msRsLockDoc, true);
}

// The invoice's rows with the columns the commissions read, one row per
// detail row in row order, read forward once: however many rows the invoice
// has, only the current one is held.
QString RigheProvvigioni(const StatoRipristino& stato)
{
    return ggGestRs().Open(
        *stato.contesto.db, stato.contesto.connessione, QString(),
        QStringLiteral(
            "SELECT FatDett.RigDet, FatDett.RigLiv, FatDett.TipoRiga, FatDett.Articolo, FatDett.Descrizione, "
            "FatDett.Qta, FatDett.ValUnitario, FatDett.ValTotale, FatDett.ScontoTot, FatDett.PercProvv1, "
            "FatDett.PercProvv2, TabIva.Aliquota FROM FatDett LEFT JOIN TabIva ON FatDett.Iva = TabIva.Iva "
            "WHERE FatDett.Anno = ")
            + stato.contesto.Lit(stato.miAnnoDoc, TipoIntero) + QStringLiteral(" AND FatDett.NumRif = ")
            + stato.contesto.Lit(qlonglong(stato.mlNumDoc), TipoLungo) + QStringLiteral(" ORDER BY FatDett.RigDet"),
        false, RsSoloAvanti);
}

// The commissions of the invoice; false after the notice when they failed.
bool CreaProvvigioni(StatoRipristino& stato)
{
    const QString righe = RigheProvvigioni(stato);
    int numErrori = 0;
    QString errori;
    AggiornamentoFattura(stato.contesto, stato.avanzamento, ggGestRs())
        .CreaProvvigioni(stato.msRsLockDoc, stato.msRsTestata, stato.msRsTestata, righe, numErrori, errori);
    ggGestRs().Close(righe);
    if (numErrori == 0) return true;
    stato.Avviso(QStringLiteral("Errore nella creazione delle provvigioni") + kCrLf + errori);
    return false;
}

// The start of every undo of a print update: its question, then the
// document's lock; false when the step stops there.
bool IniziaAnnullo(StatoRipristino& stato, bool pbChiedi)
{
    if (!Chiedi(stato, pbChiedi,
                stato.Fattura() ? QStringLiteral("Annullo l'aggiornamento della Fattura")
                                : QStringLiteral("Annullo l'aggiornamento del DDT")))
        return false;
    if (LockDocStampa(stato)) return true;
    Ferma(stato);
    return false;
}

// The undo of a print update, on the movement phase given. The lock goes to
// "5", the phase of a print that changed nothing, before anything is
// deleted: a run stopped once the movement's lock (or a summary invoice's
// child locks) is gone is then taken up by this same undo, and never read
// as a job whose movements are done.
void InizStampa(StatoRipristino& stato, bool pbChiedi, const QString& faseMovimento)
{
    if (!IniziaAnnullo(stato, pbChiedi)) return;
    stato.mbInElab = true;
    const bool movimento = StessoCodice(faseMovimento, FasiMovimento::Bloccato);
    if (movimento && !LeggiRecLockMMag(stato, GestioneStampa(stato))) return Ferma(stato);
    PortaAFase(stato, FasiStampa::Inizio);
    if (movimento) {
        if (stato.Fattura() && stato.mbRiepilogativa) {
            ggGestRs().Close(stato.msRsLockMov);
            stato.msRsLockMov.clear();
            SbloccaFigli(stato.contesto, QStringLiteral("F"), stato.miAnnoDoc, stato.mlNumDoc);
        } else {
            const QString anno =
                stato.contesto.Lit(ggGestRs().Value(stato.msRsLockMov, QStringLiteral("Anno")), TipoIntero);
            const QString numero =
                stato.contesto.Lit(ggGestRs().Value(stato.msRsLockMov, QStringLiteral("NumReg")), TipoLungo);
            stato.contesto.db->Execute(stato.contesto.connessione, QStringLiteral("DELETE FROM MovMagTes WHERE Anno = ")
                                                                       + anno + QStringLiteral(" AND NumReg = ")
                                                                       + numero);
            // The header no longer names the movement it lost.
            AggiornaTestata(stato, QStringLiteral("NumMovim = 0, AnnoMovim = 0"),
                            QStringLiteral(" AND AnnoMovim = ") + anno + QStringLiteral(" AND NumMovim = ") + numero);
            SbloccaDocumento(stato.msRsLockMov, true);
        }
    }
    SbloccaDocumento(stato.msRsLockDoc, true);
}

// Gives the linked DDT movements of a summary invoice their values back from
// the movement the list stands on, then goes on with the commissions.
void DelMovRiep(StatoRipristino& stato, const QString& lista, int ripresa)
{
    if (!RichiediTestata(stato)) {
        ggGestRs().Close(lista);
        return Ferma(stato);
    }
    stato.mbInElab = true;
    // Found at "0" with a movement started, the job gives its movements back
    // from here on: once one is done and its lock gone, "0" would read as a
    // restore that changed nothing.
    PortaAFase(stato, FasiFattura::MovimentiDdt);
    const QString righe = SqlDettDocRipr(stato);
    int numErrori = 0;
    QString errori;
    AggiornamentoFattura(stato.contesto, stato.avanzamento, ggGestRs())
        .DisaggiornaFattura(stato.msRsLockDoc, lista, numErrori, errori, stato.mbRagDdtAccum, stato.msRsTestata,
                            stato.msRsTestata, righe, ripresa);
    ggGestRs().Close(righe);
    ggGestRs().Close(lista);
    if (numErrori != 0) {
        stato.Avviso(QStringLiteral("Errore nel ripristino dei movimenti collegati:") + kCrLf + errori);
        return;
    }
    RiprRiprDocCancProv(stato, false);
}

// Cancels a restore that changed nothing yet: its child locks, then its own
// lock. The lock goes to "0", the phase of a restore that changed nothing,
// before the first delete: a summary invoice's restore stopped at "C" reads
// its movements by their locks, and one whose lock this cancel had deleted
// would count as given back.
void AnnullaRipristino(StatoRipristino& stato, bool pbChiedi)
{
    if (!Chiedi(stato, pbChiedi,
                stato.Fattura() ? QStringLiteral("Annullo il ripristino dalla stampa della fattura")
                                : QStringLiteral("Annullo il ripristino dalla stampa del Ddt")))
        return;
    stato.mbInElab = true;
    PortaAFase(stato, FasiRipristinoStampa::Bloccato);
    RecDat& rs = ggGestRs();
    if (!stato.msRsLockMovRie.isEmpty() && !rs.NoRecords(stato.msRsLockMovRie))
        for (rs.MoveFirst(stato.msRsLockMovRie); !rs.Eof(stato.msRsLockMovRie); rs.MoveNext(stato.msRsLockMovRie))
            SbloccaDocumento(stato.msRsLockMovRie, false);
    SbloccaDocumento(stato.msRsLockDoc, true);
}

// The linked-DDT list of the invoice and where its movements stand.
MovimentoCollegato Collegati(StatoRipristino& stato, QString& lista)
{
    lista = AggiornamentoFattura(stato.contesto, stato.avanzamento, ggGestRs())
                .LockMovDdtCollegati(int16_t(stato.miAnnoDoc), int32_t(stato.mlNumDoc), stato.mbRagDdtAccum);
    return CercaMovimentoCollegato(stato.contesto, ggGestRs(), lista, stato.miAnnoDoc, stato.mlNumDoc);
}

bool RicPartLotti(const StatoRipristino& stato)
{
    return StessoCodice(
        LeggiParametro(stato.contesto.menu, QStringLiteral("DDT"), QStringLiteral("RicPartLotti"), QString())
            .toString(),
        QStringLiteral("S"));
}

// Whether a DDT's restore undoes its return movement besides its own, which
// keeps the DDT printed: two movement locks read in this run, or a header
// that names a return movement. Once the restore has undone a movement its
// lock is gone, so a run taken up after a stop finds fewer locks, or none at
// "4": the header, untouched until the restore's last unit, still tells.
bool DueMovimenti(const StatoRipristino& stato)
{
    if (stato.mbDueMovimenti) return true;
    const QList<QVariant> riga = stato.contesto.db->LeggiRigaConValori(
        stato.contesto.connessione, QStringLiteral("SELECT NumMovimRientro FROM DdtTest WHERE Anno = ? AND NumRif = ?"),
        {stato.miAnnoDoc, static_cast<qlonglong>(stato.mlNumDoc)});
    return !riga.isEmpty() && UtilComuni::ConvNumero(riga.first()) > 0;
}

}  // namespace

// --- print update ---------------------------------------------------------

void RiprDocInizStampa(StatoRipristino& stato, bool pbChiedi)
{
    InizStampa(stato, pbChiedi, FaseMovimento(stato));
}

void RiprDocStampa(StatoRipristino& stato, bool pbChiedi)
{
    if (!IniziaAnnullo(stato, pbChiedi)) return;
    stato.mbInElab = true;
    AvanzaDoc(stato, FasiStampa::Inizio);
    RiprDocInizStampa(stato, false);
}

void RiprDocCreaMovAppo(StatoRipristino& stato, bool pbChiedi)
{
    if (!IniziaAnnullo(stato, pbChiedi)) return;
    if (StessoCodice(FaseMovimento(stato), FasiMovimento::Bloccato)) {
        if (!LeggiRecLockMMag(stato, GestioneStampa(stato))) return Ferma(stato);
        stato.mbInElab = true;
        CancMovApp(stato.contesto, UtilComuni::ConvIntero(ggGestRs().Value(stato.msRsLockMov, QStringLiteral("Anno"))),
                   UtilComuni::ConvNumero(ggGestRs().Value(stato.msRsLockMov, QStringLiteral("NumReg"))),
                   QStringLiteral("MovMagDettApp"), QStringLiteral("MovMagLivApp"), 0, QStringLiteral("MovMagMatrApp"),
                   QStringLiteral("MovMagRintracciaApp"), false);
    }
    stato.mbInElab = true;
    AvanzaDoc(stato, FasiStampa::Stampa);
    RiprDocStampa(stato, false);
}

void RiprDocAggMovApp(StatoRipristino& stato, bool pbChiedi)
{
    if (!Chiedi(stato, pbChiedi,
                stato.Fattura() ? QStringLiteral("Completo l'aggiornamento dei dettagli della Fattura? ")
                                : QStringLiteral("Completo l'aggiornamento dei dettagli del DDT? ")))
        return;
    // The print releases the movement's lock as soon as its posting is complete, before the commissions: a
    // job listed without it stopped after the posting, and only the commissions and the header are left.
    const bool registrato = !stato.riga.figlio;
    if (!LockDocStampa(stato) || (!registrato && !LeggiRecLockMMag(stato, GestioneStampa(stato)))) return Ferma(stato);
    if (stato.Fattura() && !RichiediTestata(stato)) return Ferma(stato);
    stato.mbInElab = true;
    if (!registrato) {
        const auto voce = VoceCorrente(ggGestRs(), stato.msRsLockMov);
        // The movement's own lock says where its posting stopped.
        const QString fase = voce ? voce->stato : QString();
        if (AggMovMagDaApp(stato.contesto, stato.avanzamento, voce ? voce->anno : 0, voce ? voce->numReg : 0, true,
                           StessoCodice(fase, FasiMovimento::Storno), stato.msRsLockMov,
                           StessoCodice(fase, FasiMovimento::Registrazione))
            != 0)
            return;  // the engine told the user why; the locks keep the phase to resume from
    }
    if (stato.Fattura() && !CreaProvvigioni(stato)) return;
    Concludi(stato);
}

void RiprDocAggMovColl(StatoRipristino& stato, bool pbChiedi)
{
    if (!stato.mbRiepilogativa) {
        if (!LeggiRecLockMMag(stato, QStringLiteral("F"))) return Ferma(stato);
        return RiprDocInizStampa(stato, true);
    }
    QString lista;
    const MovimentoCollegato scelta = Collegati(stato, lista);
    if (scelta.esito != MovimentoCollegato::Esito::Riprendi) {
        ggGestRs().Close(lista);
        if (scelta.esito == MovimentoCollegato::Esito::NonIniziato)
            return InizStampa(stato, true, FasiMovimento::Bloccato);
        stato.Avviso(QStringLiteral("Non trovo MovTesta in elaborazione. In RiprDocAggMovCol"));
        return Ferma(stato);
    }
    if (!Chiedi(stato, pbChiedi, QStringLiteral("Continuo l'aggiornamento della fattura")) || !LockDocStampa(stato)
        || !RichiediTestata(stato)) {
        ggGestRs().Close(lista);
        return Ferma(stato);
    }
    stato.mbInElab = true;
    const QString righe = SqlDettDocRipr(stato);
    int numErrori = 0;
    QString errori;
    QString lockMov;
    AggiornamentoFattura(stato.contesto, stato.avanzamento, ggGestRs())
        .AggiornaFattura(stato.msRsLockDoc, lockMov, lista, QStringLiteral("FatDett"), QStringLiteral("FatLiv"),
                         numErrori, errori, true, stato.mbRagDdtAccum, stato.msRsTestata, stato.msRsTestata, righe,
                         QString(), stato.famiglia.Matricole, stato.famiglia.Rintraccia, scelta.ripresa, QString());
    ggGestRs().Close(righe);
    ggGestRs().Close(lista);
    ggGestRs().Close(lockMov);
    if (numErrori != 0) {
        stato.Avviso(QStringLiteral("Errore nell'aggiornamento dei movimenti collegati") + kCrLf + errori);
        return;
    }
    Concludi(stato);
}

void RiprDocCreaProvv(StatoRipristino& stato, bool pbChiedi)
{
    if (!Chiedi(stato, pbChiedi, QStringLiteral("Completo la creazione delle provvigioni? "))) return;
    if (!LockDocStampa(stato) || !RichiediTestata(stato)) return Ferma(stato);
    stato.mbInElab = true;
    if (CreaProvvigioni(stato)) Concludi(stato);
}

void RiprDocCreaProvvFine(StatoRipristino& stato, bool)
{
    if (!LockDocStampa(stato)) return Ferma(stato);
    stato.mbInElab = true;
    Concludi(stato);
}

// --- restore from print ---------------------------------------------------

void RiprRiprDocLock(StatoRipristino& stato, bool pbChiedi)
{
    if (!LockDocRipristino(stato)) return Ferma(stato);
    const QString gestione = GestioneRipristino(stato);
    if (stato.Fattura() && stato.mbRiepilogativa && StessoCodice(stato.msStatoDoc, FasiFattura::MovimentiDdt)) {
        // Where the linked movements stand decides, not the first child past "0".
        QString lista;
        const MovimentoCollegato scelta = Collegati(stato, lista);
        if (scelta.esito == MovimentoCollegato::Esito::Riprendi) return DelMovRiep(stato, lista, scelta.ripresa);
        ggGestRs().Close(lista);
        if (scelta.esito == MovimentoCollegato::Esito::NonTrovato) {
            stato.Avviso(QStringLiteral("Non trovo DdtTest in elaborazione. In RiprDocAggMovCol"));
            return Ferma(stato);
        }
        if (stato.riga.figlio && !LeggiRecLockMMagRie(stato, gestione, QStringLiteral("F"))) return Ferma(stato);
        return AnnullaRipristino(stato, pbChiedi);
    }
    if (stato.riga.figlio && !LeggiRecLockMMagRie(stato, gestione, QStringLiteral("F"))) return Ferma(stato);
    RecDat& rs = ggGestRs();
    bool iniziato = false;
    if (!stato.msRsLockMovRie.isEmpty() && !rs.NoRecords(stato.msRsLockMovRie))
        for (rs.MoveFirst(stato.msRsLockMovRie); !rs.Eof(stato.msRsLockMovRie) && !iniziato;
             rs.MoveNext(stato.msRsLockMovRie))
            iniziato = !StessoCodice(rs.Value(stato.msRsLockMovRie, QStringLiteral("Stato")).toString(),
                                     FasiMovimento::Bloccato);
    if (!iniziato) return AnnullaRipristino(stato, pbChiedi);
    if (!stato.Fattura() || !stato.mbRiepilogativa) return RiprRiprDocDelMov(stato, true);
    QString lista;
    const MovimentoCollegato scelta = Collegati(stato, lista);
    if (scelta.esito != MovimentoCollegato::Esito::Riprendi) {
        ggGestRs().Close(lista);
        stato.Avviso(QStringLiteral("Non trovo DdtTest in elaborazione. In RiprDocAggMovCol"));
        return Ferma(stato);
    }
    DelMovRiep(stato, lista, scelta.ripresa);
}

void RiprRiprDocDelMov(StatoRipristino& stato, bool pbChiedi)
{
    if (!Chiedi(stato, pbChiedi,
                stato.Fattura() ? QStringLiteral("Completo il ripristino dalla stampa della Fattura")
                                : QStringLiteral("Completo il ripristino dalla stampa del Ddt")))
        return;
    if (!LockDocRipristino(stato)) return Ferma(stato);
    if (stato.riga.figlio) {
        if (!LeggiRecLockMMagRie(stato, GestioneRipristino(stato), QStringLiteral("F"))) return Ferma(stato);
        const bool lotti = !stato.Fattura() && RicPartLotti(stato);
        if (lotti && !LottiEsportatiDdt(stato.contesto).TabellaPresente()) return Ferma(stato);
        stato.mbInElab = true;
        // Found at "0" with a movement started, the job undoes its movements
        // from here on: once the lots are withdrawn, or one movement is undone
        // and its lock gone, "0" would read as a restore that changed nothing.
        PortaAFase(stato, FasiRipristinoStampa::Movimenti);
        if (lotti) LottiEsportatiDdt(stato.contesto).Ritira(int16_t(stato.miAnnoDoc), int32_t(stato.mlNumDoc));
        RecDat& rs = ggGestRs();
        for (rs.MoveFirst(stato.msRsLockMovRie); !rs.Eof(stato.msRsLockMovRie); rs.MoveNext(stato.msRsLockMovRie)) {
            int numErrori = 0;
            QString errori;
            RipriMovDdt(stato, UtilComuni::ConvIntero(rs.Value(stato.msRsLockMovRie, QStringLiteral("Anno"))),
                        UtilComuni::ConvNumero(rs.Value(stato.msRsLockMovRie, QStringLiteral("NumReg"))),
                        stato.msRsLockMovRie, numErrori, errori, false);
            if (numErrori > 0) {
                stato.Avviso(QStringLiteral("Errore nella cancellazione dei mov. di magazzino:") + kCrLf + errori);
                return Ferma(stato);
            }
        }
    }
    stato.mbInElab = true;
    if (stato.Fattura()) return RiprRiprDocCancProv(stato, false);
    AvanzaDoc(stato, FasiRipristinoStampa::Testata);
    RiprRiprDocAggTest(stato, false);
}

void RiprRiprDocCancProv(StatoRipristino& stato, bool pbChiedi)
{
    if (!LeggiRecLockFAT(stato, QStringLiteral("2"))) return Ferma(stato);
    if (!Chiedi(stato, pbChiedi,
                QStringLiteral("Completo il ripristino dalla stampa della Fattura (Cancellazione provvigioni)")))
        return;
    if (!RichiediTestata(stato)) return Ferma(stato);
    stato.mbInElab = true;
    ProvvigioniFattura provvigioni(stato.contesto, ggGestRs(), stato.msRsTestata);
    provvigioni.CercaBlocchi();
    AvanzaDoc(stato, FasiRipristinoStampa::Provvigioni);
    provvigioni.Cancella();
    RiprRiprDocAggTest(stato, false);
}

void RiprRiprDocAggTest(StatoRipristino& stato, bool pbChiedi)
{
    if (!LockDocRipristino(stato)) return Ferma(stato);
    const bool lotti = !stato.Fattura() && RicPartLotti(stato);
    if (lotti && !LottiEsportatiDdt(stato.contesto).TabellaPresente()) return Ferma(stato);
    if (!Chiedi(stato, pbChiedi,
                stato.Fattura() ? QStringLiteral("Completo il ripristino dalla stampa della Fattura")
                                : QStringLiteral("Completo il ripristino dalla stampa del Ddt")))
        return;
    stato.mbInElab = true;
    // The header, the lot marker and the lock go as one unit: the header
    // reset clears the return movement that decides which reset a DDT takes,
    // and a run stopped after it would be run again the other way.
    Transazione unita(stato.contesto);
    AggiornaTestata(stato, !stato.Fattura() && DueMovimenti(stato)
                               ? QStringLiteral("Stato = 'S', NumMovimRientro = 0, AnnoMovimRientro = 0")
                               : QStringLiteral("Stato = NULL, NumMovim = 0, AnnoMovim = 0"));
    if (lotti) LottiEsportatiDdt(stato.contesto).TogliSegnaposto(int16_t(stato.miAnnoDoc), int32_t(stato.mlNumDoc));
    SbloccaDocumento(stato.msRsLockDoc, false);
    unita.Conferma();
    ggGestRs().Close(stato.msRsLockDoc);
    stato.msRsLockDoc.clear();
}
