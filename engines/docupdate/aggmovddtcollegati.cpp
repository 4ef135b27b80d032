/*
 * Finds the stock movements behind the DDTs of an invoice and carries each one through copy,
 * re-pricing or restoring, reversal of its old effect, exchange rate and posting. The walk over
 * the list hands one movement at a time to a routine that writes a phase on the movement's lock
 * before the critical steps and frees the lock at the end. That order is what makes a stopped run
 * recoverable: a lock still held marks unfinished work, a free one finished work. The resume step
 * in the shared state applies to the first movement handled and is set to zero once that movement
 * is dealt with, so the following ones run in full. Each failure adds an error line and ends the
 * walk.
 */
#include "engines/docupdate/aggiornamentofattura.h"
#include "engines/docupdate/codici.h"
#include "engines/stock/aggmovmagdaapp.h"
#include "engines/stock/disaggmovimenti.h"
#include "engines/stock/fasimovimento.h"
#include "engines/stock/vistemovimento.h"
#include "frame/locks/cercablocco.h"
#include "frame/locks/comlock.h"
#include "frame/locks/fasi.h"
#include "platform/data/recdat.h"
#include "platform/menu/menuclient.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <vector>

namespace {

// The recordsets one movement opens, closed however its handling ends.
struct RecordsetMovimento {
    RecDat& rs;
    QString dettApp{};
    QString livApp{};
    QString testa{};
    QString cambio{};
    ~RecordsetMovimento()
    {
        for (const QString* nome : {&dettApp, &livApp, &testa, &cambio}) {
            // Each name has its own try block, so one failed close does not keep the others open.
            // An exception leaving a destructor would terminate the program.
            try {
                rs.Close(*nome);
            } catch (const ErroreRuntime&) {
                // Only closing: nothing written depends on it.
            }
        }
    }
};

}  // namespace

// No lock is taken here; the list is only opened, and each lock is looked up later, movement by
// movement. Grouping folds the invoice rows together: three rows coming from the same DDT give one
// line, so its movement is not re-priced three times.
QString AggiornamentoFattura::LockMovDdtCollegati(int16_t anno, int32_t numero, bool accumulo)
{
    const QString chiave = QStringLiteral("FatTest.Anno = ") + m_contesto.Lit(anno, TipoIntero)
                           + QStringLiteral(" AND FatTest.NumRif = ") + m_contesto.Lit(numero, TipoLungo);
    QString sql;
    if (accumulo) {
        // With accumulation one invoice row can stand for several DDT rows, so the link to the
        // DDTs goes through FatAccum. FatTest.Anno and FatTest.NumRif are grouped although they
        // are not selected, because the HAVING clause filters on them.
        sql = QStringLiteral(
                  "SELECT DdtTest.Anno, DdtTest.AnnoMovim, DdtTest.NumMovim FROM ((FatTest INNER JOIN FatDett "
                  "ON FatTest.Anno = FatDett.Anno AND FatTest.NumRif = FatDett.NumRif) INNER JOIN FatAccum ON "
                  "FatDett.RigLiv = FatAccum.FatRigDet AND FatDett.NumRif = FatAccum.FatNumRif AND "
                  "FatDett.Anno = FatAccum.FatAnno) INNER JOIN DdtTest ON FatAccum.DdtNumRif = DdtTest.NumRif "
                  "AND FatAccum.DdtAnno = DdtTest.Anno GROUP BY DdtTest.Anno, DdtTest.AnnoMovim, FatTest.Anno, "
                  "FatTest.NumRif, DdtTest.NumMovim HAVING ")
              + chiave;
    } else {
        // Without accumulation each invoice row carries its own origin in AnnoRifProv and
        // NumRifProv. The TipoProv filter is needed because those columns are matched to a DDT
        // only by year and number, which a row of another origin could also match.
        sql = QStringLiteral(
                  "SELECT DdtTest.Anno, DdtTest.AnnoMovim, DdtTest.NumMovim FROM (FatTest INNER JOIN FatDett "
                  "ON FatTest.Anno = FatDett.Anno AND FatTest.NumRif = FatDett.NumRif) INNER JOIN DdtTest ON "
                  "FatDett.AnnoRifProv = DdtTest.Anno AND FatDett.NumRifProv = DdtTest.NumRif GROUP BY "
                  "FatTest.NumRif, DdtTest.Anno, DdtTest.AnnoMovim, DdtTest.NumMovim, FatTest.Anno, "
                  "FatDett.TipoProv HAVING ")
              + chiave + QStringLiteral(" AND FatDett.TipoProv = ") + m_contesto.Lit(QStringLiteral("D"), TipoTesto);
    }
    return m_rs.Open(*m_contesto.db, m_contesto.connessione, QString(),
                     sql + QStringLiteral(" ORDER BY DdtTest.NumMovim, DdtTest.AnnoMovim"), false, RsSolaLettura);
}

int AggiornamentoFattura::AggMovDdtCollegati(QString& rsLockFat, const QString& rsMovimenti, bool accumulo,
                                             bool ripristino)
{
    m_stato.passo = PassoStFat::AggMovDdtCollegati;
    QString rsLockMov;
    try {
        if (m_stato.faseRipresaFat == 0) AvanzaFase(m_contesto, rsLockFat, FasiFattura::MovimentiDdt).RichiediScritta();
        if (m_rs.NoRecords(rsMovimenti)) return 0;
        // On a resume neither the phase nor the cursor is touched: the walk starts from the row
        // the caller left the list on, which must be the interrupted movement or one before it.
        if (m_stato.faseRipresaFat == 0) m_rs.MoveFirst(rsMovimenti);
        for (; !m_rs.Eof(rsMovimenti); m_rs.MoveNext(rsMovimenti)) {
            const int32_t numero = UtilComuni::ConvNumero(m_rs.Value(rsMovimenti, QStringLiteral("DdtTest.NumMovim")));
            const int16_t anno = UtilComuni::ConvIntero(m_rs.Value(rsMovimenti, QStringLiteral("DdtTest.AnnoMovim")));
            // A DDT without a movement number has nothing to bring in line. It is skipped without
            // using up the resume step, which stays for the next movement that has one.
            if (numero <= 0) continue;
            if (!AggiornaMovimento(rsLockMov, rsMovimenti, anno, numero, accumulo, ripristino)) return 2;
        }
        return 0;
    } catch (const ErroreRuntime& errore) {
        m_stato.AccodaErroreStFat(errore.numero(), errore.descrizione());
        return 2;
    }
}

bool AggiornamentoFattura::AggiornaMovimento(QString& rsLockMov, const QString& rsMovimenti, int16_t anno,
                                             int32_t numero, bool accumulo, bool ripristino)
{
    const BloccoCercato lock = CercaBlocco(m_contesto, QStringLiteral("M"), anno, numero, rsLockMov);
    // The lock is freed as the last action on a movement, so finding it free on a resume means
    // that this movement was completed. Setting the step to zero makes the next one start from the
    // copy. In a fresh run a free lock falls through to the error below, since the movements must
    // already be locked for the current user.
    if (lock.esito == BloccoLibero && m_stato.faseRipresaFat > 0) {
        m_stato.faseRipresaFat = 0;
        return true;
    }
    const QString utente = m_contesto.menu ? m_contesto.menu->Utente() : QString();
    if (lock.esito != BloccoPreso || !Uguale(lock.utente, utente)) {
        m_stato.AccodaErroreStFat(0, QStringLiteral("Errore nella riapertura del recordset di lock, Movimento n.rif ")
                                         + QString::number(numero) + QStringLiteral(" anno ") + QString::number(anno)
                                         + QStringLiteral(" in uso da ") + lock.utente + QStringLiteral(" : "));
        return false;
    }

    const bool taglie =
        m_contesto.menu
        && Uguale(m_contesto.menu->LeggiPar(QStringLiteral("Mag.GesTaglie"), QString()), QStringLiteral("S"));
    // The steps below are entered with "less than or equal", so a resume runs its own step and
    // those after it. With 3 the copy, the re-pricing and the reversal are skipped and work starts
    // at the exchange rate; with 4 only the posting is left.
    const int passo = m_stato.faseRipresaFat == 0 ? 1 : m_stato.faseRipresaFat;
    RecordsetMovimento rs{m_rs};
    const QString chiave = QStringLiteral(" WHERE Anno = ") + m_contesto.Lit(anno, TipoIntero)
                           + QStringLiteral(" AND NumReg = ") + m_contesto.Lit(numero, TipoLungo);

    // Resuming from step 2 onwards keeps the staged rows of the stopped run; copying again would
    // discard them.
    if (passo <= 1
        && !CreaMovApp(m_contesto, anno, numero, QStringLiteral("MovMagDett"), QStringLiteral("MovMagDettApp"),
                       QStringLiteral("MovMagLiv"), QStringLiteral("MovMagLivApp"), QStringLiteral("MovMagMatr"),
                       QStringLiteral("MovMagMatrApp"), QStringLiteral("MovMagRintraccia"),
                       QStringLiteral("MovMagRintracciaApp"), 0, true, rsLockMov)) {
        m_stato.AccodaErroreStFat(
            0, QStringLiteral("Errore nella coipia dei movimenti nell'area d'appoggio, Movimento n.rif ")
                   + QString::number(numero) + QStringLiteral(" anno ") + QString::number(anno));
        return false;
    }
    if (passo <= 2) {
        // The key and the columns the re-pricing reads and writes.
        rs.dettApp =
            m_rs.Open(*m_contesto.db, m_contesto.connessione, QString(),
                      QStringLiteral("Select Anno, NumReg, RigReg, RigaRifProv, Qta, ValUnitario, ValTotale, ValLire, "
                                     "ValEuro, ValUnitDocOrig, ValTotDocOrig from MovMagDettApp")
                          + chiave + QStringLiteral(" ORDER BY AnnoRifProv, NumRifProv, RigaRifProv"));
        // A movement without staged rows has nothing to re-price or post. It is unlocked and
        // counted as done, and its header and rate are left alone.
        if (m_rs.NoRecords(rs.dettApp)) {
            SbloccaDocumento(rsLockMov, true);
            m_stato.faseRipresaFat = 0;
            return true;
        }
        // The error list covers the whole run, so only lines added by this movement's re-pricing
        // count. The value returned by AggImportiMov does not decide anything here.
        const int erroriPrima = m_stato.errori.Numero();
        AggImportiMov(rs.dettApp, rsMovimenti, accumulo, ripristino);
        // Rows half re-priced are not posted: the lock stays at "1" and the recovery copies the movement again.
        if (m_stato.errori.Numero() > erroriPrima) return false;
        // Written before the first effect is removed, so that an interruption during the reversal
        // can be told from one during the re-pricing.
        AvanzaFase(m_contesto, rsLockMov, FasiMovimento::Storno).RichiediScritta();
        std::vector<QString> tipi;
        if (taglie) tipi.push_back(QStringLiteral("L"));
        tipi.push_back(QStringLiteral("D"));
        for (const QString& tipo : tipi) {
            int modoErrore = 0;
            QString righe;
            const int esitoRighe = DisaggMovimenti(m_contesto, m_avanzamento, anno, numero, m_rs, righe, tipo, true,
                                                   rs.testa, true, QStringLiteral("2"), modoErrore);
            if (esitoRighe != 0) {
                // The old rows' effect is not wholly removed: posting now would count it twice.
                m_stato.AccodaErroreStFat(esitoRighe,
                                          QStringLiteral("Rimozione degli effetti del movimento n° %1 anno %2 "
                                                         "non riuscita")
                                              .arg(numero)
                                              .arg(anno));
                return false;
            }
        }
    }
    if (passo <= 3) {
        const QString mancante = QStringLiteral("Non trovo più la testata del movimento n°") + QString::number(numero)
                                 + QStringLiteral(" anno: ") + QString::number(anno);
        // The name is still empty when the reversal was skipped, as on a resume at step 3, and the
        // header is then read here.
        if (rs.testa.isEmpty() && LeggiTestataMov(m_contesto, anno, numero, m_rs, rs.testa) > 0) {
            m_stato.AccodaErroreStFat(0, mancante);
            return false;
        }
        // The header view joins the causal and is read only: the rate is written through the header
        // alone, which is read for its key and the two rate columns only.
        rs.cambio = m_rs.Open(*m_contesto.db, m_contesto.connessione, QString(),
                              QStringLiteral("Select Anno, NumReg, Cambio, CambioDocOrig from MovMagTes") + chiave);
        if (m_rs.NoRecords(rs.cambio)) {
            m_stato.AccodaErroreStFat(0, mancante);
            return false;
        }
        // ValueNull keeps a missing rate distinct from a rate of 0, which the re-pricing branch
        // below relies on.
        const QVariant cambio = m_rs.ValueNull(rs.cambio, QStringLiteral("Cambio"));
        if (ripristino) {
            AvanzaFase(m_contesto, rsLockMov, FasiFattura::CambioMovimento).RichiediScritta();
            // Only a rate saved at re-pricing goes back; none saved leaves the rate as it is.
            const double salvato = UtilComuni::ConvDouble(m_rs.Value(rs.cambio, QStringLiteral("CambioDocOrig")));
            if (salvato > 0) {
                m_rs.Edit(rs.cambio);
                m_rs.SetValue(rs.cambio, QStringLiteral("Cambio"), salvato);
                // Clearing the saved rate makes the restore repeatable. With Cambio 1.10 and
                // CambioDocOrig 1.08 the first pass leaves 1.08 and 0; a second pass finds 0 and
                // changes nothing.
                m_rs.SetValue(rs.cambio, QStringLiteral("CambioDocOrig"), 0);
                m_rs.Update(rs.cambio);
            }
        } else {
            const QVariant cambioFat = m_rs.ValueNull(m_stato.rsTestaFat, QStringLiteral("FatTest.Cambio"));
            const bool vuoti = !cambio.isValid() || cambio.isNull() || !cambioFat.isValid() || cambioFat.isNull();
            // A movement at 1.08 under an invoice at 1.10 ends with Cambio 1.10 and CambioDocOrig
            // 1.08. If the step is repeated after a stop, the two rates are already equal, so the
            // saved 1.08 is not overwritten with 1.10. When either rate is missing the movement
            // keeps its own.
            if (!vuoti && UtilComuni::ConvDouble(cambio) != UtilComuni::ConvDouble(cambioFat)) {
                AvanzaFase(m_contesto, rsLockMov, FasiFattura::CambioMovimento).RichiediScritta();
                m_rs.Edit(rs.cambio);
                m_rs.SetValue(rs.cambio, QStringLiteral("CambioDocOrig"), cambio);
                m_rs.SetValue(rs.cambio, QStringLiteral("Cambio"), cambioFat);
                m_rs.Update(rs.cambio);
            }
        }
    }
    // A posting lock at "3" says the old rows are gone and some staged rows
    // are posted already: the removal is skipped, or those rows would be lost.
    const bool soloAggiorna =
        ggGestRs().Value(rsLockMov, QStringLiteral("Stato")).toString() == FasiMovimento::Registrazione;
    const int esitoPosta =
        AggMovMagDaApp(m_contesto, m_avanzamento, anno, numero, true, false, rsLockMov, soloAggiorna);
    // Reset before the result is checked, because the resume step describes this movement alone;
    // the next one has not been copied yet.
    m_stato.faseRipresaFat = 0;
    if (esitoPosta != 0) {
        m_stato.AccodaErroreStFat(
            esitoPosta,
            QStringLiteral("La registrazione del movimento n° %1 anno %2 non è terminata").arg(numero).arg(anno));
        return false;
    }
    // Reached only after a complete posting. Freeing the lock any earlier would let a later resume
    // take this movement for finished.
    SbloccaDocumento(rsLockMov, true);
    return true;
}
