/*
 * Builds the warehouse movement of a delivery note from its rows and posts it. AggiornaBolla
 * stages the rows that qualify, then either posts the staged movement or, with none staged, has
 * AnnullaMovDopoErrore remove the movement header. MovimentiDiBa runs between staging and posting.
 * The recordsets named in DocumentoBolla must be open beforehand, and failures collect in
 * m_errori, which AggiornaBolla hands back as a count and a text.
 */
#include "engines/docupdate/aggiornamentobolla.h"
#include "engines/docupdate/codici.h"
#include "engines/docupdate/colonnerigadoc.h"
#include "engines/stock/aggmovmagdaapp.h"
#include "engines/stock/creamovdiba.h"
#include "frame/db/transazione.h"
#include "frame/locks/comlock.h"
#include "frame/locks/fasi.h"
#include "platform/data/recdat.h"
#include "platform/menu/menuclient.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

namespace {

const QString kPasso = QStringLiteral("Aggiornamento della bolla");

}  // namespace

AggiornamentoBolla::AggiornamentoBolla(const ContestoAzienda& contesto, Avanzamento& avanzamento, RecDat& gestRs)
    : m_contesto(contesto), m_avanzamento(avanzamento), m_rs(gestRs)
{
}

void AggiornamentoBolla::Accoda(long numero, const QString& descrizione)
{
    m_errori.Accoda(numero, descrizione, kPasso + QStringLiteral(" di AggDdt"));
}

// The error queue and the staging names are reset first, so one document's errors do not carry
// over to the next. numErrori and errori are filled after the catch, and so also when the work was
// cut short by an ErroreRuntime.
void AggiornamentoBolla::AggiornaBolla(DocumentoBolla& documento, int& numErrori, QString& errori)
{
    m_errori.Azzera();
    m_rsDettApp.clear();
    m_rsLivApp.clear();
    try {
        AvanzaFase(m_contesto, documento.rsLockFase, FasiBolla::Righe).RichiediScritta();
        const int32_t numReg =
            UtilComuni::ConvNumero(m_rs.Value(documento.rsTestaMov, QStringLiteral("MovMagTes.NumReg")));
        const int16_t anno = UtilComuni::ConvIntero(m_rs.Value(documento.rsTestaMov, QStringLiteral("MovMagTes.Anno")));
        DbAzienda& db = *m_contesto.db;
        // The condition on year -1 is there to match no row: the recordset opens empty, ready to
        // take new staged rows.
        m_rsDettApp = m_rs.Open(db, m_contesto.connessione, QString(),
                                QStringLiteral("Select * from MovMagDettApp where Anno = -1"));

        int32_t righe = 0;
        const QString& righeDoc = documento.rsRighe;
        if (!m_rs.NoRecords(righeDoc)) {
            const ColonneRigaDoc colonne(documento.tabDett, documento.tabLiv);
            const TestaDocumento testa{
                m_rs.Value(documento.rsTesta, QStringLiteral("PrezziIvati")).toString(),
                UtilComuni::ConvIntero(m_rs.Value(documento.rsDati, QStringLiteral("Monete.NumDec"))),
                UtilComuni::ConvIntero(m_rs.Value(documento.rsDati, QStringLiteral("Monete.NumDecGest")))};
            const QString tipoRiga = documento.tabDett + QStringLiteral(".TipoRiga");
            for (m_rs.MoveFirst(righeDoc); !m_rs.Eof(righeDoc); m_rs.MoveNext(righeDoc)) {
                // Only rows of type A whose article has ArtMag S are staged; a document made
                // solely of other rows leaves righe at 0 and takes the annulment path below.
                if (Uguale(m_rs.Value(righeDoc, tipoRiga), QStringLiteral("A"))
                    && Uguale(m_rs.Value(righeDoc, QStringLiteral("Articoli.ArtMag")), QStringLiteral("S")))
                    CreaRigaMovDaDoc(documento, colonne, testa, numReg, righe, anno);
            }
        }
        if (righe == 0) {
            AnnullaMovDopoErrore(documento);
        } else {
            // The phase moves on before any posting starts, so an interruption from here on is
            // found under Registrazione and not under Righe.
            AvanzaFase(m_contesto, documento.rsLockFase, FasiBolla::Registrazione).RichiediScritta();
            MovimentiDiBa(documento, anno, numReg);
            const int esito =
                AggMovMagDaApp(m_contesto, m_avanzamento, anno, numReg, true, false, documento.rsLockMov, false);
            if (esito != 0) {
                // The posting stopped: its lock keeps the phase from which the recovery resumes it.
                Accoda(esito, QStringLiteral("La registrazione del movimento n° %1 anno %2 non è terminata")
                                  .arg(numReg)
                                  .arg(anno));
            } else {
                SbloccaDocumento(documento.rsLockMov, true);
            }
        }
    } catch (const ErroreRuntime& errore) {
        Accoda(errore.numero(), errore.descrizione());
    }
    m_rs.Close(m_rsDettApp);
    m_rs.Close(m_rsLivApp);
    m_rsDettApp.clear();
    m_rsLivApp.clear();
    numErrori = m_errori.Numero();
    errori = m_errori.Testo();
}

// An optional step: an empty table name, an empty causale, a null menu or a parameter other than S
// each end it without queuing an error, and AggiornaBolla goes on to the posting.
void AggiornamentoBolla::MovimentiDiBa(const DocumentoBolla& documento, int16_t anno, int32_t numReg)
{
    if (UtilComuni::Vuoto(documento.tabTesta)) return;
    const QString causaleDiBa = m_rs.Value(documento.rsDati, QStringLiteral("MagCausali.MagCausaleDiBa")).toString();
    if (causaleDiBa.isEmpty()) return;
    const QString diBa =
        m_contesto.menu ? m_contesto.menu->LeggiPar(QStringLiteral("Ditta.InstDiBa"), QString()).toString() : QString();
    if (!Uguale(diBa, QStringLiteral("S"))) return;
    const QString magazzino =
        m_rs.Value(documento.rsTesta, documento.tabTesta + QStringLiteral(".MagazzProv")).toString();
    const QString data = m_rs.Value(documento.rsTestaMov, QStringLiteral("MovMagTes.DataReg")).toString();
    int annoProd = 0;
    long numProd = 0;
    int annoComp = 0;
    long numComp = 0;
    if (!CreaMovDiBa(m_contesto, m_avanzamento, causaleDiBa, magazzino, anno, numReg, data, annoProd, numProd, annoComp,
                     numComp, QString(), QStringLiteral("S")))
        return;
    if (numProd <= 0 && numComp <= 0) return;
    const QString& t = documento.tabTesta;
    m_rs.Edit(documento.rsTesta);
    // Each pair is written only for a positive number. With numProd 15 and numComp 0 the header
    // gets the production pair and keeps whatever its DiBa pair held.
    if (numProd > 0) {
        m_rs.SetValue(documento.rsTesta, t + QStringLiteral(".AnnoMovProd"), annoProd);
        // QVariant has no constructor for long, hence the cast.
        m_rs.SetValue(documento.rsTesta, t + QStringLiteral(".NumMovProd"), qlonglong(numProd));
    }
    if (numComp > 0) {
        m_rs.SetValue(documento.rsTesta, t + QStringLiteral(".AnnoMovDiBa"), annoComp);
        m_rs.SetValue(documento.rsTesta, t + QStringLiteral(".NumMovDiBa"), qlonglong(numComp));
    }
    m_rs.Update(documento.rsTesta);
}

void AggiornamentoBolla::AnnullaMovDopoErrore(DocumentoBolla& documento)
{
    try {
        // Deleting the movement header, releasing its lock and zeroing the document's link to it
        // belong together, so Conferma comes after all three; otherwise the document could point
        // to a movement that is gone.
        Transazione pulizia(m_contesto);
        m_rs.Delete(documento.rsTestaMov);
        SbloccaDocumento(documento.rsLockMov, false);
        m_rs.Edit(documento.rsTesta);
        m_rs.SetValue(documento.rsTesta, documento.campoNumMovim, 0);
        m_rs.SetValue(documento.rsTesta, documento.campoAnnoMovim, 0);
        m_rs.Update(documento.rsTesta);
        pulizia.Conferma();
    } catch (const ErroreRuntime& errore) {
        ggGestRs().Close(documento.rsLockMov);
        documento.rsLockMov.clear();
        Accoda(errore.numero(), errore.descrizione());
        return;
    }
    // The Transazione object lives inside the try and is already destroyed here. The lock
    // recordset is closed and its name cleared on both paths, so the caller is not left with the
    // name of a closed recordset.
    ggGestRs().Close(documento.rsLockMov);
    documento.rsLockMov.clear();
}
