/*
 * Finishes or undoes a print update, or a restore from print, that stopped partway on an invoice
 * or a DDT. A step reads the journal rows of the document and its movements, may ask the user,
 * then hands over to the stock, invoice or commission engines and moves the document phase on.
 * Steps chain into one another: an undo walks back through the earlier phases, while a restore
 * runs from movements to commissions to the header. The recordset names opened on the way are
 * shared members, so a later step in the chain reuses the rows read by the first. Releasing the
 * document's lock comes last, which keeps an interrupted job resumable.
 */
#include "jobs/recovery/run/ripresastampa.h"

#include "engines/docupdate/aggiornamentofattura.h"
#include "engines/docupdate/recordsetfattura.h"
#include "engines/stock/aggmovmagdaapp.h"
#include "frame/config/configurazione.h"
#include "frame/locks/comlock.h"
#include "frame/locks/fasi.h"
#include "frame/messages/msgcom.h"
#include "jobs/recovery/run/lottiesportatiddt.h"
#include "jobs/recovery/run/movimenticollegati.h"
#include "jobs/recovery/run/provvigionifattura.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

// m_contesto refers to the context inside m_lavoro, not to the argument that was moved from, so
// m_lavoro has to stay declared before it in the class.
RipresaStampa::RipresaStampa(LavoroStampa lavoro)
    : m_lavoro(std::move(lavoro)), m_contesto(m_lavoro.contesto), m_rs(ggGestRs())
{
}

// Runs also when an ErroreRuntime leaves a step, so the names are closed in the shared ggGestRs()
// without the steps having to catch anything.
RipresaStampa::~RipresaStampa()
{
    for (const QString* nome : {&m_rsLockDoc, &m_rsLockMov, &m_rsLockFigli}) m_rs.Close(*nome);
}

// --- shared ---------------------------------------------------------------

bool RipresaStampa::Chiedi(bool chiedi, const QString& domanda)
{
    // A chained step passes false here, so that the user answers one question for the whole chain.
    if (!chiedi) return true;
    // Answer 2 is the refusal; whatever else msgCom returns counts as consent.
    if (msgCom({.psLabel = domanda, .psCom1 = QStringLiteral("&Esegui"), .pvCom2 = QStringLiteral("&Annulla"),
                .pvFontSize = 12}) != 2)
        return true;
    m_esito = 1;
    return false;
}

void RipresaStampa::Avvisa(const QString& testo)
{
    msgCom({.psLabel = testo});
}

// Marks the run as stopped before any change. The result is always false, which callers in void
// steps discard with a cast.
bool RipresaStampa::Ferma()
{
    m_esito = 1;
    return false;
}

QString RipresaStampa::Documento() const
{
    return m_lavoro.fattura ? QStringLiteral("della Fattura") : QStringLiteral("del DDT");
}

QString RipresaStampa::Tabella() const
{
    return m_lavoro.fattura ? QStringLiteral("FatTest") : QStringLiteral("DdtTest");
}

// Looks in three places in order: the phase forced by an earlier step, the child's journal row as
// it stands now, and the phase it had when listed. With no listed child the result is an empty
// string rather than "0", so the undo leaves movements alone.
QString RipresaStampa::FaseMovimento() const
{
    if (m_faseMovimento) return *m_faseMovimento;
    if (!m_lavoro.movimento) return QString();
    const VoceGiornale& figlio = *m_lavoro.movimento;
    const auto voce = LeggiVoceGiornale(m_contesto, figlio.tipo, figlio.anno, figlio.numReg);
    return voce ? voce->stato : figlio.stato;
}

// Unlike FaseMovimento, this needs LeggiLockMov to have succeeded first; with no current row the
// phase comes back empty.
QString RipresaStampa::FaseLockMov() const
{
    const auto voce = VoceCorrente(m_rs, m_rsLockMov);
    return voce ? voce->stato : QString();
}

// An already open name counts as success, without looking at `gestione` or at the rows again. The
// name is kept even when the query finds nothing, so a caller must stop at the first false instead
// of calling again.
bool RipresaStampa::LeggiLockDoc(const QString& gestione)
{
    if (!m_rsLockDoc.isEmpty()) return true;
    const VoceGiornale& doc = m_lavoro.documento;
    const QString sql = QStringLiteral("Select * from LockGest Where Gestione = ")
                        + UtilComuni::ValoreSql(gestione, TipoTesto, m_contesto.dialetto)
                        + QStringLiteral(" AND Anno = ") + UtilComuni::ValoreSql(doc.anno, TipoIntero, m_contesto.dialetto)
                        + QStringLiteral(" AND NumReg = ")
                        + UtilComuni::ValoreSql(qlonglong(doc.numReg), TipoLungo, m_contesto.dialetto);
    m_rsLockDoc = m_rs.Open(*m_contesto.db, m_contesto.connessione, QString(), sql);
    if (!m_rs.NoRecords(m_rsLockDoc)) return true;
    Avvisa(m_lavoro.fattura ? QStringLiteral("La Fattura è già stata sbloccata")
                            : QStringLiteral("Il Ddt è già stato sbloccato"));
    return false;
}

// Builds one of three filters. A summary invoice selects the rows whose parent is the invoice;
// another invoice selects by the child's year and number; a DDT adds Tipo 'M' to that. For a DDT
// whose child has number 57 the filter is Gestione 'D', Tipo 'M', the child's year and NumReg 57.
// As in LeggiLockDoc, an open name is taken as already read.
bool RipresaStampa::LeggiLockMov(const QString& gestione)
{
    if (!m_rsLockMov.isEmpty()) return true;
    const VoceGiornale& doc = m_lavoro.documento;
    const Dialetto d = m_contesto.dialetto;
    QString sql = QStringLiteral("Select * from LockGest Where Gestione = ") + UtilComuni::ValoreSql(gestione, TipoTesto, d);
    if (m_lavoro.fattura && m_lavoro.riepilogativa) {
        sql += QStringLiteral(" AND PadreTipo = ") + UtilComuni::ValoreSql(QStringLiteral("F"), TipoTesto, d)
               + QStringLiteral(" AND PadreAnno = ") + UtilComuni::ValoreSql(doc.anno, TipoIntero, d)
               + QStringLiteral(" AND PadreNumReg = ") + UtilComuni::ValoreSql(qlonglong(doc.numReg), TipoLungo, d);
    } else {
        // Without a listed child the search is for year 0 and number 0, and the outcome rests on
        // whether such a row exists.
        const int anno = m_lavoro.movimento ? m_lavoro.movimento->anno : 0;
        const long numero = m_lavoro.movimento ? m_lavoro.movimento->numReg : 0;
        if (!m_lavoro.fattura)
            sql += QStringLiteral(" AND Tipo = ") + UtilComuni::ValoreSql(QStringLiteral("M"), TipoTesto, d);
        sql += QStringLiteral(" AND Anno = ") + UtilComuni::ValoreSql(anno, TipoIntero, d)
               + QStringLiteral(" AND NumReg = ") + UtilComuni::ValoreSql(qlonglong(numero), TipoLungo, d);
    }
    m_rsLockMov = m_rs.Open(*m_contesto.db, m_contesto.connessione, QString(), sql);
    if (!m_rs.NoRecords(m_rsLockMov)) return true;
    Avvisa(m_lavoro.fattura ? QStringLiteral("Il record di lock non è stato trovato. [") + sql + QStringLiteral("], kgsOk")
                            : QStringLiteral("Il Ddt è già stato sbloccato"));
    return false;
}

// Opens the list of child locks under the document, in a fixed order, for the restore steps to
// walk through. The flag is set before the query, so a second call returns true even if the first
// one found no rows; callers stop on the first false.
bool RipresaStampa::LeggiLockFigli(const QString& gestione)
{
    if (m_figliLetti) return true;
    m_figliLetti = true;
    const VoceGiornale& doc = m_lavoro.documento;
    const Dialetto d = m_contesto.dialetto;
    const QString sql =
        QStringLiteral("Select * from LockGest Where Gestione = ") + UtilComuni::ValoreSql(gestione, TipoTesto, d)
        + QStringLiteral(" AND PadreTipo = ")
        + UtilComuni::ValoreSql(m_lavoro.fattura ? QStringLiteral("F") : QStringLiteral("D"), TipoTesto, d)
        + QStringLiteral(" AND PadreAnno = ") + UtilComuni::ValoreSql(doc.anno, TipoIntero, d)
        + QStringLiteral(" AND PadreNumReg = ") + UtilComuni::ValoreSql(qlonglong(doc.numReg), TipoLungo, d)
        + QStringLiteral(" ORDER BY Tipo, Anno, NumReg");
    m_rsLockFigli = m_rs.Open(*m_contesto.db, m_contesto.connessione, QString(), sql);
    if (m_rs.NoRecords(m_rsLockFigli)) {
        Avvisa(QStringLiteral("Il movimento è già stato sbloccato"));
        return false;
    }
    // Exactly two child locks on a DDT mean that it has a return movement as well. The count is
    // taken now because the locks may be gone by the time RiprRiprDocAggTest chooses how to reset
    // the header.
    m_dueMovimenti = !m_lavoro.fattura && m_rs.RecordCount(m_rsLockFigli) == 2;
    return true;
}

void RipresaStampa::AvanzaDoc(const QString& fase)
{
    // A phase that cannot be written stops the step: the next run starts again from the phase the row holds.
    AvanzaFase(m_contesto, m_rsLockDoc, fase).RichiediScritta(QStringLiteral("Fase del documento: "));
}

// Returns the name of a recordset opened in m_rs; the caller has to close it, including before it
// returns on engine errors.
QString RipresaStampa::ApriRighe()
{
    const VoceGiornale& doc = m_lavoro.documento;
    return ApriRigheFattura(m_rs, m_contesto, int16_t(doc.anno), int32_t(doc.numReg));
}

// `condizione` is appended to the statement as it is, so it must begin with " AND " and carry
// values already formatted for the dialect.
void RipresaStampa::AggiornaStato(const QString& set, const QString& condizione)
{
    const VoceGiornale& doc = m_lavoro.documento;
    const long righe = m_contesto.db->Execute(
        m_contesto.connessione,
        QStringLiteral("UPDATE ") + Tabella() + QStringLiteral(" SET ") + set + QStringLiteral(" WHERE Anno = ")
            + UtilComuni::ValoreSql(doc.anno, TipoIntero, m_contesto.dialetto) + QStringLiteral(" AND NumRif = ")
            + UtilComuni::ValoreSql(qlonglong(doc.numReg), TipoLungo, m_contesto.dialetto) + condizione);
    // Zero rows is an error only for an unconditional update, where it means the header has
    // vanished. With an extra condition it is a normal result: an undo that clears movement 57
    // leaves alone a header that names another movement.
    if (righe == 0 && condizione.isEmpty())
        throw ErroreRuntime(3021, QStringLiteral("Il documento anno %1 numero %2 non esiste più in %3")
                                      .arg(doc.anno)
                                      .arg(doc.numReg)
                                      .arg(Tabella()));
}

// Reads the children afresh from the journal instead of using the open recordsets. Child locks
// under the same parent but with a different Gestione belong to another job and stay.
void RipresaStampa::SbloccaFigli()
{
    const VoceGiornale& doc = m_lavoro.documento;
    for (const VoceGiornale& figlio :
         LeggiFigliGiornale(m_contesto, m_lavoro.fattura ? QStringLiteral("F") : QStringLiteral("D"), doc.anno,
                            doc.numReg))
        if (StessoCodice(figlio.gestione, doc.gestione))
            SbloccaDocumento(m_contesto, figlio.tipo, figlio.anno, figlio.numReg);
}

// The header state is written before any lock goes, so if AggiornaStato throws, the journal still
// holds the job. The document lock is released last for the same reason: a stop among the children
// leaves a row to resume from. LeggiLockDoc must have succeeded before this call.
void RipresaStampa::Concludi()
{
    AggiornaStato(QStringLiteral("Stato = 'S'"));
    SbloccaFigli();
    m_rs.Close(m_rsLockMov);
    m_rsLockMov.clear();
    SbloccaDocumento(m_rsLockDoc, true);
}

// --- print update ---------------------------------------------------------

void RipresaStampa::RiprDocInizStampa(bool chiedi)
{
    if (!Chiedi(chiedi, QStringLiteral("Annullo l'aggiornamento ") + Documento()))
        return;
    const QString gestione = m_lavoro.fattura ? QStringLiteral("F") : QStringLiteral("D");
    if (!LeggiLockDoc(gestione)) return void(Ferma());
    // Movement data is touched only at phase "0". Otherwise the undo comes down to releasing the
    // document's lock below.
    if (StessoCodice(FaseMovimento(), QStringLiteral("0"))) {
        if (!LeggiLockMov(gestione)) return void(Ferma());
        const VoceGiornale& doc = m_lavoro.documento;
        const Dialetto d = m_contesto.dialetto;
        if (m_lavoro.fattura && m_lavoro.riepilogativa) {
            // For a summary invoice no stock movement is deleted, just the lock rows under the
            // invoice. LeggiLockMov served to check that they exist, and its recordset is closed
            // before the rows it stands on are deleted.
            m_rs.Close(m_rsLockMov);
            m_rsLockMov.clear();
            m_contesto.db->Execute(m_contesto.connessione,
                                   QStringLiteral("DELETE FROM LockGest WHERE PadreTipo = 'F' AND PadreAnno = ")
                                       + UtilComuni::ValoreSql(doc.anno, TipoIntero, d)
                                       + QStringLiteral(" AND PadreNumReg = ")
                                       + UtilComuni::ValoreSql(qlonglong(doc.numReg), TipoLungo, d));
        } else {
            // The key comes from the lock row just read, and it drives both the deletion and the
            // condition on the header, so the two statements act on the same movement.
            const int anno = UtilComuni::ConvIntero(m_rs.Value(m_rsLockMov, QStringLiteral("Anno")));
            const long numero = UtilComuni::ConvNumero(m_rs.Value(m_rsLockMov, QStringLiteral("NumReg")));
            const QString annoSql = UtilComuni::ValoreSql(anno, TipoIntero, d);
            const QString numSql = UtilComuni::ValoreSql(qlonglong(numero), TipoLungo, d);
            m_contesto.db->Execute(m_contesto.connessione, QStringLiteral("DELETE FROM MovMagTes WHERE Anno = ")
                                                               + annoSql + QStringLiteral(" AND NumReg = ") + numSql);
            // The header no longer names the movement it has lost.
            AggiornaStato(QStringLiteral("NumMovim = 0, AnnoMovim = 0"),
                          QStringLiteral(" AND AnnoMovim = ") + annoSql + QStringLiteral(" AND NumMovim = ") + numSql);
            // The movement's lock is released after its header row and the document's reference to
            // it are gone; until then the lock still gives the key needed to repeat both
            // statements.
            SbloccaDocumento(m_rsLockMov, true);
        }
    }
    SbloccaDocumento(m_rsLockDoc, true);
}

void RipresaStampa::RiprDocStampa(bool chiedi)
{
    if (!Chiedi(chiedi, QStringLiteral("Annullo l'aggiornamento ") + Documento())) return;
    if (!LeggiLockDoc(m_lavoro.fattura ? QStringLiteral("F") : QStringLiteral("D"))) return void(Ferma());
    // Phase "5" is written before the undo starts, so that a stop inside it leaves the row at the
    // phase of the undo itself.
    AvanzaDoc(QStringLiteral("5"));
    RiprDocInizStampa(false);
}

// Removes the rows staged in the App tables, then falls back one phase at a time: the row goes to
// "1" here, to "5" in RiprDocStampa, and is released in RiprDocInizStampa.
void RipresaStampa::RiprDocCreaMovAppo(bool chiedi)
{
    if (!Chiedi(chiedi, QStringLiteral("Annullo l'aggiornamento ") + Documento())) return;
    const QString gestione = m_lavoro.fattura ? QStringLiteral("F") : QStringLiteral("D");
    if (!LeggiLockDoc(gestione)) return void(Ferma());
    // Staged rows are deleted under the same "0" condition that RiprDocInizStampa applies to the
    // movement header. The m_rsLockMov opened here is reused there without a second query.
    if (StessoCodice(FaseMovimento(), QStringLiteral("0"))) {
        if (!LeggiLockMov(gestione)) return void(Ferma());
        const int anno = UtilComuni::ConvIntero(m_rs.Value(m_rsLockMov, QStringLiteral("Anno")));
        const long numero = UtilComuni::ConvNumero(m_rs.Value(m_rsLockMov, QStringLiteral("NumReg")));
        CancMovApp(anno, numero, QStringLiteral("MovMagDettApp"), QStringLiteral("MovMagLivApp"), 0,
                   QStringLiteral("MovMagMatrApp"), QStringLiteral("MovMagRintracciaApp"), false);
    }
    AvanzaDoc(QStringLiteral("1"));
    RiprDocStampa(false);
}

// Goes forward rather than back: it completes the posting of the staged rows, creates the
// commissions for an invoice, and then concludes.
void RipresaStampa::RiprDocAggMovApp(bool chiedi)
{
    if (!Chiedi(chiedi, QStringLiteral("Completo l'aggiornamento dei dettagli ") + Documento() + QStringLiteral("? ")))
        return;
    const QString gestione = m_lavoro.fattura ? QStringLiteral("F") : QStringLiteral("D");
    if (!LeggiLockDoc(gestione) || !LeggiLockMov(gestione)) return void(Ferma());
    const int anno = UtilComuni::ConvIntero(m_rs.Value(m_rsLockMov, QStringLiteral("Anno")));
    const long numero = UtilComuni::ConvNumero(m_rs.Value(m_rsLockMov, QStringLiteral("NumReg")));
    // The phase the movement's own lock holds says where its posting stopped.
    const QString fase = FaseLockMov();
    // The two comparisons tell the engine which part of the posting to resume. At a phase that is
    // neither Storno nor Registrazione both are false.
    if (AggMovMagDaApp(anno, numero, true, StessoCodice(fase, FasiMovimento::Storno), m_rsLockMov,
                       StessoCodice(fase, FasiMovimento::Registrazione))
        != 0)
        return;  // the engine told the user; the locks keep the phase to resume from
    if (m_lavoro.fattura) {
        const QString righe = ApriRighe();
        int numErrori = 0;
        QString errori;
        AggiornamentoFattura(m_contesto, m_rs)
            .CreaProvvigioni(m_rsLockDoc, m_lavoro.rsTestata, m_lavoro.rsTestata, righe, numErrori, errori);
        m_rs.Close(righe);
        // Returning before Concludi keeps the document and child locks, so the job can be taken up
        // again.
        if (numErrori != 0) {
            Avvisa(QStringLiteral("Errore nella creazione delle provvigioni") + kCrLf + errori);
            return;
        }
    }
    Concludi();
}

void RipresaStampa::RiprDocAggMovColl(bool chiedi)
{
    // With an invoice that is not a summary there are no linked movements to go on with, so the
    // step becomes an undo. It asks its own question whatever `chiedi` says, and only after the
    // movement's lock row has been found.
    if (!m_lavoro.riepilogativa) {
        if (!LeggiLockMov(QStringLiteral("F"))) return void(Ferma());
        RiprDocInizStampa(true);
        return;
    }
    const VoceGiornale& doc = m_lavoro.documento;
    AggiornamentoFattura aggiornamento(m_contesto, m_rs);
    // From here on each way out has to close `lista`, which stays open in the shared m_rs
    // otherwise.
    const QString lista = aggiornamento.LockMovDdtCollegati(int16_t(doc.anno), int32_t(doc.numReg), m_lavoro.ragDdtAccum);
    const MovimentoCollegato scelta = CercaMovimentoCollegato(m_contesto, m_rs, lista, doc.anno, doc.numReg);
    if (scelta.esito == MovimentoCollegato::Esito::NonTrovato) {
        m_rs.Close(lista);
        Avvisa(QStringLiteral("Non trovo MovTesta in elaborazione. In RiprDocAggMovCol"));
        return void(Ferma());
    }
    if (scelta.esito == MovimentoCollegato::Esito::NonIniziato) {
        m_rs.Close(lista);
        // Forces phase "0" for the undo. The listed child is just the first one, while the search
        // over the linked movements has established that none was started; without this the undo
        // could skip the child locks.
        m_faseMovimento = QStringLiteral("0");
        RiprDocInizStampa(true);
        return;
    }
    // The question comes first, so a refusal leaves the document row unread. Both failures end
    // with Esito() at 1, nothing having been updated yet.
    if (!Chiedi(chiedi, QStringLiteral("Continuo l'aggiornamento della fattura")) || !LeggiLockDoc(QStringLiteral("F"))) {
        m_rs.Close(lista);
        return void(Ferma());
    }
    const QString righe = ApriRighe();
    int numErrori = 0;
    QString errori;
    QString lockMov;
    // `scelta.ripresa` carries the resume point found by the search into the engine, so the update
    // does not begin again from the first linked movement. The movement lock uses a local name,
    // separate from m_rsLockMov, and is closed here.
    aggiornamento.AggiornaFattura(m_rsLockDoc, lockMov, lista, QStringLiteral("FatDett"), QStringLiteral("FatLiv"),
                                  numErrori, errori, true, m_lavoro.ragDdtAccum, m_lavoro.rsTestata,
                                  m_lavoro.rsTestata, righe, QString(), QStringLiteral("FatMatr"),
                                  QStringLiteral("FattRintraccia"), scelta.ripresa, QString());
    m_rs.Close(righe);
    m_rs.Close(lista);
    m_rs.Close(lockMov);
    if (numErrori != 0) {
        Avvisa(QStringLiteral("Errore nell'aggiornamento dei movimenti collegati") + kCrLf + errori);
        return;
    }
    Concludi();
}

// Reruns the commission engine on the document rows and concludes only if it counted no errors;
// otherwise the locks remain as they are.
void RipresaStampa::RiprDocCreaProvv(bool chiedi)
{
    if (!Chiedi(chiedi, QStringLiteral("Completo la creazione delle provvigioni? "))) return;
    if (!LeggiLockDoc(QStringLiteral("F"))) return void(Ferma());
    const QString righe = ApriRighe();
    int numErrori = 0;
    QString errori;
    AggiornamentoFattura(m_contesto, m_rs)
        .CreaProvvigioni(m_rsLockDoc, m_lavoro.rsTestata, m_lavoro.rsTestata, righe, numErrori, errori);
    m_rs.Close(righe);
    if (numErrori != 0) {
        Avvisa(QStringLiteral("Errore nella creazione delle provvigioni") + kCrLf + errori);
        return;
    }
    Concludi();
}

// The commissions are complete at this point and just the closing work is left, so the parameter
// is ignored and no question is asked.
void RipresaStampa::RiprDocCreaProvvFine(bool)
{
    if (!LeggiLockDoc(QStringLiteral("F"))) return void(Ferma());
    Concludi();
}

// --- restore from print ---------------------------------------------------

void RipresaStampa::AnnullaRipristino(bool chiedi)
{
    // Expects the document lock to be open already. The header is not changed, because callers
    // come here only when no movement has been started.
    if (!Chiedi(chiedi, m_lavoro.fattura ? QStringLiteral("Annullo il ripristino dalla stampa della fattura")
                                         : QStringLiteral("Annullo il ripristino dalla stampa del Ddt")))
        return;
    // The child list has no name when the job was listed without a movement, and then there is
    // just the document lock to release.
    if (!m_rsLockFigli.isEmpty() && !m_rs.NoRecords(m_rsLockFigli)) {
        // The lock under the cursor is released with false, unlike the document's own, because the
        // loop still has to move through this recordset.
        for (m_rs.MoveFirst(m_rsLockFigli); !m_rs.Eof(m_rsLockFigli); m_rs.MoveNext(m_rsLockFigli))
            SbloccaDocumento(m_rsLockFigli, false);
    }
    SbloccaDocumento(m_rsLockDoc, true);
}

// Decides between cancelling the restore and completing it. If no movement was started the locks
// are simply released; if one was, the restore has to go forward, through RiprRiprDocDelMov or,
// for a summary invoice, through DelMovRiep.
void RipresaStampa::RiprRiprDocLock(bool chiedi)
{
    const QString gestione = m_lavoro.fattura ? QStringLiteral("2") : QStringLiteral("1");
    if (!LeggiLockDoc(gestione)) return void(Ferma());
    const VoceGiornale& doc = m_lavoro.documento;
    if (m_lavoro.fattura && m_lavoro.riepilogativa && StessoCodice(doc.stato, QStringLiteral("C"))) {
        // Where the linked movements stand decides, not the first child that is not at "0".
        const QString lista = AggiornamentoFattura(m_contesto, m_rs)
                                  .LockMovDdtCollegati(int16_t(doc.anno), int32_t(doc.numReg), m_lavoro.ragDdtAccum);
        const MovimentoCollegato scelta = CercaMovimentoCollegato(m_contesto, m_rs, lista, doc.anno, doc.numReg);
        // DelMovRiep takes over `lista` and closes it, which is why the Close below applies just
        // to the other outcomes.
        if (scelta.esito == MovimentoCollegato::Esito::Riprendi) return DelMovRiep(lista, scelta.ripresa);
        m_rs.Close(lista);
        if (scelta.esito == MovimentoCollegato::Esito::NonTrovato) {
            Avvisa(QStringLiteral("Non trovo DdtTest in elaborazione. In RiprDocAggMovCol"));
            return void(Ferma());
        }
        if (m_lavoro.movimento && !LeggiLockFigli(gestione)) return void(Ferma());
        return AnnullaRipristino(chiedi);
    }
    if (m_lavoro.movimento && !LeggiLockFigli(gestione)) return void(Ferma());
    // One child away from "0" is enough. With phases "0", "1", "0" the second row sets the flag,
    // MoveNext still runs, and the loop ends with the cursor on the third row; later loops
    // therefore begin with MoveFirst.
    bool iniziato = false;
    if (!m_rsLockFigli.isEmpty() && !m_rs.NoRecords(m_rsLockFigli))
        for (m_rs.MoveFirst(m_rsLockFigli); !m_rs.Eof(m_rsLockFigli) && !iniziato; m_rs.MoveNext(m_rsLockFigli))
            iniziato = !StessoCodice(m_rs.Value(m_rsLockFigli, QStringLiteral("Stato")).toString(), QStringLiteral("0"));
    if (!iniziato) return AnnullaRipristino(chiedi);
    if (!m_lavoro.fattura || !m_lavoro.riepilogativa) return RiprRiprDocDelMov(true);
    const QString lista = AggiornamentoFattura(m_contesto, m_rs)
                              .LockMovDdtCollegati(int16_t(doc.anno), int32_t(doc.numReg), m_lavoro.ragDdtAccum);
    const MovimentoCollegato scelta = CercaMovimentoCollegato(m_contesto, m_rs, lista, doc.anno, doc.numReg);
    // A child has already left "0" here, so a search that gives no resume point, even NonIniziato,
    // is no ground for cancelling: the step stops and the locks stay.
    if (scelta.esito != MovimentoCollegato::Esito::Riprendi) {
        m_rs.Close(lista);
        Avvisa(QStringLiteral("Non trovo DdtTest in elaborazione. In RiprDocAggMovCol"));
        return void(Ferma());
    }
    DelMovRiep(lista, scelta.ripresa);
}

// Undoes the linked movements of a summary invoice from the resume point on, then continues with
// the commissions. It owns `lista` from the call onwards.
void RipresaStampa::DelMovRiep(const QString& lista, int ripresa)
{
    const QString righe = ApriRighe();
    int numErrori = 0;
    QString errori;
    AggiornamentoFattura(m_contesto, m_rs)
        .DisaggiornaFattura(m_rsLockDoc, lista, numErrori, errori, m_lavoro.ragDdtAccum, m_lavoro.rsTestata,
                            m_lavoro.rsTestata, righe, ripresa);
    m_rs.Close(righe);
    m_rs.Close(lista);
    if (numErrori != 0) {
        Avvisa(QStringLiteral("Errore nel ripristino dei movimenti collegati:") + kCrLf + errori);
        return;
    }
    RiprRiprDocCancProv(false);
}

// Undoes the stock movements under the document, then passes to the commissions for an invoice or
// straight to the header for a DDT. With no listed child the movement part is skipped.
void RipresaStampa::RiprRiprDocDelMov(bool chiedi)
{
    if (!Chiedi(chiedi, m_lavoro.fattura ? QStringLiteral("Completo il ripristino dalla stampa della Fattura")
                                         : QStringLiteral("Completo il ripristino dalla stampa del Ddt")))
        return;
    const QString gestione = m_lavoro.fattura ? QStringLiteral("2") : QStringLiteral("1");
    if (!LeggiLockDoc(gestione)) return void(Ferma());
    if (m_lavoro.movimento) {
        if (!LeggiLockFigli(gestione)) return void(Ferma());
        if (!m_lavoro.fattura
            && StessoCodice(LeggiParametro(m_contesto.menu, QStringLiteral("DDT"), QStringLiteral("RicPartLotti"),
                                           QString())
                                .toString(),
                            QStringLiteral("S"))) {
            LottiEsportatiDdt lotti(m_contesto);
            // The table is checked before anything is withdrawn or undone, so its absence stops
            // the step with the document and its movements untouched.
            if (!lotti.TabellaPresente()) return void(Ferma());
            lotti.Ritira(int16_t(m_lavoro.documento.anno), int32_t(m_lavoro.documento.numReg));
        }
        // MoveFirst is needed because RiprRiprDocLock may have left the cursor partway through the
        // same list.
        for (m_rs.MoveFirst(m_rsLockFigli); !m_rs.Eof(m_rsLockFigli); m_rs.MoveNext(m_rsLockFigli)) {
            const int anno = UtilComuni::ConvIntero(m_rs.Value(m_rsLockFigli, QStringLiteral("Anno")));
            const long numero = UtilComuni::ConvNumero(m_rs.Value(m_rsLockFigli, QStringLiteral("NumReg")));
            QString errori;
            // The first movement with errors ends the loop. The document phase is not advanced, so
            // the remaining movements are still under the job.
            if (m_lavoro.ripriMovimento(anno, numero, m_rsLockFigli, errori) > 0) {
                Avvisa(QStringLiteral("Errore nella cancellazione dei mov. di magazzino:") + kCrLf + errori);
                return void(Ferma());
            }
        }
    }
    // An invoice leaves here without a new phase because RiprRiprDocCancProv writes "G" itself; a
    // DDT has no commission step and is moved to "4" at once.
    if (m_lavoro.fattura) return RiprRiprDocCancProv(false);
    AvanzaDoc(QStringLiteral("4"));
    RiprRiprDocAggTest(false);
}

// Applies to invoices alone, hence the fixed Gestione "2". The header recordset must hold a row,
// since the commissions are looked up through it.
void RipresaStampa::RiprRiprDocCancProv(bool chiedi)
{
    if (!LeggiLockDoc(QStringLiteral("2"))) return void(Ferma());
    if (!Chiedi(chiedi, QStringLiteral("Completo il ripristino dalla stampa della Fattura (Cancellazione provvigioni)")))
        return;
    if (m_lavoro.rsTestata.isEmpty() || m_rs.NoRecords(m_lavoro.rsTestata))
        throw ErroreRuntime(3021, QStringLiteral("La fattura anno %1 numero %2 non esiste più")
                                      .arg(m_lavoro.documento.anno)
                                      .arg(m_lavoro.documento.numReg));
    ProvvigioniFattura provvigioni(m_contesto, m_rs, m_lavoro.rsTestata);
    // The search for blocks runs before the phase is written: if it throws, the row keeps its
    // previous phase and no commission has been deleted.
    provvigioni.CercaBlocchi();
    AvanzaDoc(QStringLiteral("G"));
    provvigioni.Cancella();
    RiprRiprDocAggTest(false);
}

// Last step of a restore: resets the document header, finishes the lot work for a DDT and releases
// the document. Reached from another step it asks nothing.
void RipresaStampa::RiprRiprDocAggTest(bool chiedi)
{
    if (!LeggiLockDoc(m_lavoro.fattura ? QStringLiteral("2") : QStringLiteral("1"))) return void(Ferma());
    const bool lotti = !m_lavoro.fattura
                       && StessoCodice(LeggiParametro(m_contesto.menu, QStringLiteral("DDT"),
                                                      QStringLiteral("RicPartLotti"), QString())
                                           .toString(),
                                       QStringLiteral("S"));
    // Checked ahead of both the question and the header update, so that the later TogliSegnaposto
    // is not left undone after the header has changed.
    if (lotti && !LottiEsportatiDdt(m_contesto).TabellaPresente()) return void(Ferma());
    if (!Chiedi(chiedi, m_lavoro.fattura ? QStringLiteral("Completo il ripristino dalla stampa della Fattura")
                                         : QStringLiteral("Completo il ripristino dalla stampa del Ddt")))
        return;
    // For an invoice this stays false. For a DDT it is the count made by LeggiLockFigli in this
    // run or, if that was not called, the answer read from the header below.
    bool dueMovimenti = m_dueMovimenti;
    if (!m_lavoro.fattura && !m_figliLetti) {
        // Resumed at "4" the movement locks are gone: the header tells whether it had a return movement.
        RecDat rs;
        const QString testa = rs.Open(
            *m_contesto.db, m_contesto.connessione, QString(),
            QStringLiteral("SELECT NumMovimRientro FROM DdtTest WHERE Anno = ")
                + UtilComuni::ValoreSql(m_lavoro.documento.anno, TipoIntero, m_contesto.dialetto)
                + QStringLiteral(" AND NumRif = ")
                + UtilComuni::ValoreSql(qlonglong(m_lavoro.documento.numReg), TipoLungo, m_contesto.dialetto),
            false, RsSolaLettura);
        // A header with NumMovimRientro 12 gives true; 0 or a missing header gives false. A
        // missing header is then reported by AggiornaStato, which throws when its unconditional
        // update matches no row.
        dueMovimenti = !rs.NoRecords(testa) && UtilComuni::ConvNumero(rs.Value(testa, QStringLiteral("NumMovimRientro"))) > 0;
        rs.Close(testa);
    }
    // With two movements just the return movement's reference is cleared and the state stays 'S',
    // so the DDT keeps its first movement. Otherwise the state becomes NULL and the main
    // movement's reference is zeroed.
    AggiornaStato(dueMovimenti ? QStringLiteral("Stato = 'S', NumMovimRientro = 0, AnnoMovimRientro = 0")
                               : QStringLiteral("Stato = NULL, NumMovim = 0, AnnoMovim = 0"));
    if (lotti)
        LottiEsportatiDdt(m_contesto).TogliSegnaposto(int16_t(m_lavoro.documento.anno),
                                                      int32_t(m_lavoro.documento.numReg));
    // Released after the header and lot changes, so a failure in either leaves the job in the
    // journal.
    SbloccaDocumento(m_rsLockDoc, true);
}
