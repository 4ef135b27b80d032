/*
 * Finds the documents from which a document was made and undoes its effect on them.
 * DisaggDocProvenienza checks the journal, looks for sources that have been deleted, and then sets
 * the state of source DDTs or hands orders to DisaggOrdineCliente; SorgentiEsistenti only lists
 * the sources still there. Both rest on QuerySorgenti, whose left joins keep a deleted source
 * visible as a record without header values. No transaction is opened here, so grouping these
 * writes with others is up to the caller.
 */
#include "engines/docupdate/codici.h"
#include "engines/docupdate/disaggiornamentoprovenienza.h"
#include "frame/locks/giornale.h"
#include "frame/messages/msgcom.h"
#include "platform/data/recdat.h"
#include "platform/menu/menuclient.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The header table of the source documents of kind `provenienza`; empty for a kind other than "D", "O", "P".
QString TabellaSorgente(const QString& provenienza)
{
    // The name goes straight into the SQL text, so only these fixed names are returned. Callers
    // take an empty result as nothing to do.
    if (Uguale(provenienza, QStringLiteral("D"))) return QStringLiteral("DdtTest");
    if (Uguale(provenienza, QStringLiteral("O"))) return QStringLiteral("OrdVenTest");
    if (Uguale(provenienza, QStringLiteral("P"))) return QStringLiteral("PrevTest");
    return {};
}

}  // namespace

DisaggiornamentoProvenienza::DisaggiornamentoProvenienza(const ContestoAzienda& contesto,
                                                         const FamigliaDocumento& famiglia)
    : m_contesto(contesto), m_famiglia(famiglia), m_rs(std::make_unique<RecDat>())
{
}

// Defined here because unique_ptr needs the complete RecDat type to delete it.
DisaggiornamentoProvenienza::~DisaggiornamentoProvenienza() = default;

// The caller owns the recordset opened and must close it, also when an exception passes through.
QString DisaggiornamentoProvenienza::Apri(const QString& sql, int tipo)
{
    return m_rs->Open(*m_contesto.db, m_contesto.connessione, QString(), sql, false, tipo);
}

// Builds the query that gives one record per source document. Its two forms return the same column
// names, so callers need not know which was used. AnnoDocOrg and NumrifDocOrg come from the
// source's header and are Null when it no longer exists; in the second form AnnoRiferim and
// NumRiferim come from the document's own rows and are there even then.
QString DisaggiornamentoProvenienza::QuerySorgenti(const QString& ragDdt, const QString& tipo,
                                                   const QString& tabellaSorgente, const QString& tipoDoc, int16_t anno,
                                                   int32_t numero, bool soloBloccate) const
{
    const QString& d = m_famiglia.Dettagli;
    const QString filtro = QStringLiteral(" WHERE ") + d + QStringLiteral(".TipoProv = ")
                           + m_contesto.Lit(tipo, TipoTesto) + QStringLiteral(" AND ") + d + QStringLiteral(".Anno = ")
                           + m_contesto.Lit(anno, TipoIntero) + QStringLiteral(" AND ") + d
                           + QStringLiteral(".NumRif = ") + m_contesto.Lit(numero, TipoLungo);
    // In an invoice "F" with grouping "E" or "A", a row can stand for several DDTs, which the
    // row's single reference cannot name. FatAccum lists them, so the sources are found through
    // it. This form always reads DdtTest and leaves `tabellaSorgente` and `soloBloccate` aside.
    const bool accumulo = (Uguale(ragDdt, QStringLiteral("E")) || Uguale(ragDdt, QStringLiteral("A")))
                          && Uguale(tipoDoc, QStringLiteral("F"));
    if (accumulo) {
        return QStringLiteral(
                   "SELECT DdtTest.Anno AS AnnoRiferim, DdtTest.NumRif AS NumRiferim, DdtTest.Anno AS AnnoDocOrg, "
                   "DdtTest.NumRif AS NumrifDocOrg, DdtTest.PreDoc AS PrefDoc, DdtTest.NumDoc AS NumDoc, "
                   "DdtTest.DataDoc AS DataDoc FROM ")
               + d
               + QStringLiteral(
                   " LEFT JOIN (FatAccum LEFT JOIN DdtTest ON FatAccum.DdtAnno = DdtTest.Anno AND "
                   "FatAccum.DdtNumRif = DdtTest.NumRif) ON ")
               + d + QStringLiteral(".Anno = FatAccum.FatAnno AND ") + d
               + QStringLiteral(".NumRif = FatAccum.FatNumRif AND ") + d
               + QStringLiteral(".RigLiv = FatAccum.FatRigDet") + filtro
               + QStringLiteral(
                   " GROUP BY DdtTest.Anno, DdtTest.NumRif, DdtTest.PreDoc, DdtTest.NumDoc, DdtTest.DataDoc");
    }
    const QString& s = tabellaSorgente;
    // The header columns are not in the GROUP BY, so they need an aggregate; as the join is on
    // year and number, MIN simply returns the header's value. Three rows taken from the same order
    // therefore give one record.
    QString sql = QStringLiteral("SELECT ") + d + QStringLiteral(".AnnoRifProv AS AnnoRiferim, ") + d
                  + QStringLiteral(".NumRifProv AS NumRiferim, MIN(") + s + QStringLiteral(".Anno) AS AnnoDocOrg, MIN(")
                  + s + QStringLiteral(".NumRif) AS NumrifDocOrg, MIN(") + s
                  + QStringLiteral(".PreDoc) AS PrefDoc, MIN(") + s + QStringLiteral(".NumDoc) AS NumDoc, MIN(") + s
                  + QStringLiteral(".DataDoc) AS DataDoc FROM ") + d + QStringLiteral(" LEFT JOIN ") + s
                  + QStringLiteral(" ON ") + d + QStringLiteral(".AnnoRifProv = ") + s + QStringLiteral(".Anno AND ")
                  + d + QStringLiteral(".NumRifProv = ") + s + QStringLiteral(".NumRif") + filtro;
    // Restricts orders and quotes to those that have a journal row of their own; DDTs are not
    // restricted. The type is put in upper case because callers may pass it in either case. A
    // source without a header has no year to compare and does not pass this condition.
    if (soloBloccate && !Uguale(tipo, QStringLiteral("D")))
        sql += QStringLiteral(" And Exists (Select LockGest.Utente From LockGest where LockGest.Tipo = ")
               + m_contesto.Lit(tipo.toUpper(), TipoTesto) + QStringLiteral(" and LockGest.Anno = ") + s
               + QStringLiteral(".Anno and LockGest.NumReg = ") + s + QStringLiteral(".NumRif)");
    return sql + QStringLiteral(" GROUP BY ") + d + QStringLiteral(".AnnoRifProv, ") + d
           + QStringLiteral(".NumRifProv, ") + d + QStringLiteral(".TipoProv");
}

// Undoes the effect of document `anno`/`numero` on its sources of kind `provenienza`. It returns
// ProvenienzaRipristinata also when the kind is unknown or no source is found. ProvenienzaBloccata
// means a missing journal row or a refusal on the orders' side, while ProvenienzaMancante and
// ProvenienzaRinuncia are the two answers about deleted sources. An ErroreRuntime is passed on
// after the recordset is closed.
int DisaggiornamentoProvenienza::DisaggDocProvenienza(const QString& ragDdt, const QString& provenienza, int16_t anno,
                                                      int32_t numero, QString&, const QString& tipoLock,
                                                      const QString& tipoDoc, bool, QString& messaggio, bool silenzioso,
                                                      bool ripristino)
{
    m_rsProvenienza.clear();
    m_ripristino = ripristino;
    m_gesTaglie =
        m_contesto.menu ? m_contesto.menu->LeggiPar(QStringLiteral("Mag.GesTaglie"), QString()).toString() : QString();
    const QString sorgente = TabellaSorgente(provenienza);
    if (sorgente.isEmpty()) return ProvenienzaRipristinata;

    // The document must have its journal row before anything is touched. `messaggio` is filled in
    // either case; `silenzioso` only suppresses the window.
    if (!LeggiVoceGiornale(m_contesto, tipoLock, anno, numero)) {
        messaggio = QStringLiteral("Lock documento Non trovato: Non è possibile proseguire con il ripristino");
        if (!silenzioso) msgCom({.psLabel = messaggio});
        return ProvenienzaBloccata;
    }

    int esito = ProvenienzaRipristinata;
    try {
        m_rsProvenienza =
            Apri(QuerySorgenti(ragDdt, provenienza, sorgente, tipoDoc, anno, numero, true), RsSolaLettura);
        // The whole list is checked before the first write, so no source has been changed when the
        // user is asked. A year of 0 stands for a header that the join did not find.
        bool mancanti = false;
        for (; !m_rs->Eof(m_rsProvenienza) && !mancanti; m_rs->MoveNext(m_rsProvenienza))
            mancanti = UtilComuni::ConvIntero(m_rs->Value(m_rsProvenienza, QStringLiteral("AnnoDocOrg"))) == 0;
        if (mancanti) {
            messaggio = QStringLiteral("Attenzione, alcuni documenti di provenienza sono stati cancellati");
            const int scelta = msgCom({.psLabel = messaggio + kCrLf + QStringLiteral("Continuo con la cancellazione?"),
                                       .psCom1 = QStringLiteral("SI"),
                                       .pvCom2 = QStringLiteral("NO"),
                                       .pvTitolo = QStringLiteral("Attenzione!")});
            // Only the second button gives up; any other answer continues. In both cases the
            // sources still present are left as they are: with three DDTs of which one is deleted,
            // the other two are not updated.
            esito = scelta == 2 ? ProvenienzaRinuncia : ProvenienzaMancante;
        } else if (!m_rs->NoRecords(m_rsProvenienza)) {
            // The check above has run to the end of the list, so the recordset must go back to its
            // start for either branch.
            m_rs->MoveFirst(m_rsProvenienza);
            if (Uguale(provenienza, QStringLiteral("D"))) {
                for (; !m_rs->Eof(m_rsProvenienza); m_rs->MoveNext(m_rsProvenienza)) {
                    // A DDT with document number 0 keeps its state.
                    if (UtilComuni::ConvDouble(m_rs->Value(m_rsProvenienza, QStringLiteral("NumDoc"))) == 0) continue;
                    m_contesto.db->Execute(
                        m_contesto.connessione,
                        QStringLiteral("UPDATE DdtTest SET Stato = ") + m_contesto.Lit(QStringLiteral("S"), TipoTesto)
                            + QStringLiteral(" WHERE Anno = ")
                            + m_contesto.Lit(m_rs->Value(m_rsProvenienza, QStringLiteral("AnnoRiferim")), TipoIntero)
                            + QStringLiteral(" AND NumRif = ")
                            + m_contesto.Lit(m_rs->Value(m_rsProvenienza, QStringLiteral("NumRiferim")), TipoLungo));
                }
            } else if (Uguale(provenienza, QStringLiteral("O"))) {
                // DisaggOrdineCliente is not given the recordset as an argument: it stays open in
                // m_rsProvenienza, on its first record, during the call. A result of 2 blocks the
                // restore, and other results leave it as done. Quotes have no branch, so for them
                // nothing is written.
                if (DisaggOrdineCliente(tipoDoc, anno, numero) == 2) esito = ProvenienzaBloccata;
            }
        }
    } catch (const ErroreRuntime&) {
        m_rs->Close(m_rsProvenienza);
        // The name is a member, so it is cleared together with the close to keep a later call from
        // finding a closed recordset.
        m_rsProvenienza.clear();
        throw;
    }
    m_rs->Close(m_rsProvenienza);
    m_rsProvenienza.clear();
    return esito;
}

// Lists year and number of the sources that still exist, whether or not they have a journal row.
// It writes nothing and asks nothing, and an unknown kind gives an empty list.
QList<DisaggiornamentoProvenienza::Sorgente> DisaggiornamentoProvenienza::SorgentiEsistenti(
    const QString& ragDdt, const QString& provenienza, int16_t anno, int32_t numero, const QString& tipoDoc)
{
    const QString sorgente = TabellaSorgente(provenienza);
    if (sorgente.isEmpty()) return {};
    const QString elenco =
        Apri(QuerySorgenti(ragDdt, provenienza, sorgente, tipoDoc, anno, numero, false), RsSolaLettura);
    QList<Sorgente> esistenti;
    try {
        for (; !m_rs->Eof(elenco); m_rs->MoveNext(elenco)) {
            // A source no longer there has no header to join: no AnnoDocOrg.
            const int16_t annoTrovato = UtilComuni::ConvIntero(m_rs->Value(elenco, QStringLiteral("AnnoDocOrg")));
            if (annoTrovato == 0) continue;
            // The key is taken from the header found, not from the reference on the document's
            // row.
            esistenti.append(
                {annoTrovato, UtilComuni::ConvNumero(m_rs->Value(elenco, QStringLiteral("NumrifDocOrg")))});
        }
    } catch (const ErroreRuntime&) {
        m_rs->Close(elenco);
        throw;
    }
    m_rs->Close(elenco);
    return esistenti;
}
