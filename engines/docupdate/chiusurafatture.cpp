/*
 * Closes the invoices of a worklist: it computes each footer, stores the totals in the header and,
 * where amount bands are in use, changes the payment terms with their bank charge. ChiudiLista
 * reads the list in pages and hands each to ChiudiFatture, which calls ChiudiFattura row by row,
 * then releases the lock and deletes the row. The steps share the recordsets in m_rs, addressed by
 * name, and the footer calculator m_piede, whose totals must be computed for an invoice before
 * they are read. Errors in the bank charge are queued and the run goes on; an ErroreRuntime ends
 * it.
 */
#include "engines/docupdate/chiusurafatture.h"

#include "engines/docupdate/aggbollofe.h"
#include "engines/docupdate/codici.h"
#include "engines/docupdate/lireeuro.h"
#include "engines/footer/sccalcpiedefat.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/config/configurazione.h"
#include "frame/core/famigliadocumento.h"
#include "frame/db/transazione.h"
#include "frame/locks/cercablocco.h"
#include "frame/locks/comlock.h"
#include "frame/locks/fasi.h"
#include "frame/messages/msgerrori.h"
#include "platform/data/recdat.h"
#include "platform/data/sqldialetto.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <iterator>

namespace {

// Optional table: its existence is checked at each run, and without it the payment terms are left
// alone.
const QString kTabellaFasce = QStringLiteral("0Kes_TabCliPag");

}  // namespace

ChiusuraFatture::ChiusuraFatture(const ContestoAzienda& contesto, RecDat& gestRs)
    : m_contesto(contesto), m_rs(gestRs), m_spese(contesto)
{
}

ChiusuraFatture::~ChiusuraFatture() = default;

void ChiusuraFatture::AccodaErroreEvaDdt(long numero, const QString& descrizione)
{
    m_errori.Accoda(numero, descrizione, m_passo + QStringLiteral(" di Evade Ddt"));
}

// Closes the first row's invoice, deletes the row and starts again from the first until the list
// is empty. The queued errors are appended to `errori` on both ways out, so the caller has them
// even when the exception is passed on.
void ChiusuraFatture::ChiudiFatture(const QString& rsLavoro, int16_t annoLock, QString& errori, int& numErrori)
{
    m_errori.Azzera();
    m_codPagVar = Uguale(LeggiParametro(m_contesto.menu, QStringLiteral("EvasioneDDT"), QStringLiteral("CodPagVar"),
                                        QStringLiteral("N")),
                         QStringLiteral("S"));
    m_passo = QStringLiteral("Chiusura delle fatture");
    try {
        // An empty name stands for "no bands" in ChiudiFattura, so it is reset before the table is
        // looked for.
        m_tabellaFasce.clear();
        if (m_codPagVar && m_contesto.db->EsisteTabella(m_contesto.connessione, kTabellaFasce)) {
            // The name as the database spells it: a name that begins with a digit is always quoted.
            const QList<CampoTabella> campi = m_contesto.db->Campi(m_contesto.connessione, kTabellaFasce);
            m_tabellaFasce = SqlDialetto::Identificatore(m_contesto.dialetto,
                                                         campi.isEmpty() ? kTabellaFasce : campi.first().tabella);
        }
        if (!m_rs.NoRecords(rsLavoro)) m_rs.MoveFirst(rsLavoro);
        while (!m_rs.Eof(rsLavoro)) {
            const int16_t anno = UtilComuni::ConvIntero(m_rs.Value(rsLavoro, QStringLiteral("DocDaElab.Anno")));
            const int32_t numero = UtilComuni::ConvNumero(m_rs.Value(rsLavoro, QStringLiteral("DocDaElab.NumReg")));
            QString nomeLock = ChiudiFattura(anno, numero, annoLock);
            // The lock release and the removal from the list take effect together; a stop before
            // Conferma leaves the row on the list, to be closed again by a later run.
            Transazione fine(m_contesto);
            SbloccaDocumento(nomeLock, true);
            m_rs.Delete(rsLavoro);
            fine.Conferma();
            if (!m_rs.NoRecords(rsLavoro))
                m_rs.MoveFirst(rsLavoro);
            else
                break;
        }
        m_rs.Close(rsLavoro);
    } catch (const ErroreRuntime& errore) {
        AccodaErroreEvaDdt(errore.numero(), errore.descrizione());
        errori += m_errori.Testo();
        numErrori += m_errori.Numero();
        throw;
    }
    errori += m_errori.Testo();
    numErrori += m_errori.Numero();
}

// The calculator is created once and reused, so its totals are those of the last invoice
// calculated; PagamentoFascia and ScriviTotali must follow a call for the same invoice.
void ChiusuraFatture::CalcolaPiede(int16_t anno, int32_t numero)
{
    if (!m_piede) m_piede = std::make_unique<scCalcPiedeFat>(m_contesto);
    m_piede->ImpostaTabelle(FamigliaDocumento::Fatture());
    m_piede->CalcPiedeFat(anno, numero, false, -1);
}

// Signs are cached by document type, including a type with no row: it gets an empty sign and is
// not looked up again.
QString ChiusuraFatture::SegnoDocumento(const QVariant& fattDocumento)
{
    const QString tipo = fattDocumento.toString();
    const auto letto = m_segni.constFind(tipo);
    if (letto != m_segni.constEnd()) return *letto;
    const QString nome = m_rs.Open(*m_contesto.db, m_contesto.connessione, QString(),
                                   QStringLiteral("Select Segno from FattDocumenti where FattDocumento = ")
                                       + m_contesto.Lit(fattDocumento, TipoTesto),
                                   false, RsSolaLettura);
    const QString segno = m_rs.NoRecords(nome) ? QString() : m_rs.Value(nome, QStringLiteral("Segno")).toString();
    m_rs.Close(nome);
    m_segni.insert(tipo, segno);
    return segno;
}

// Picks the customer's band with the highest ImportoDa not above the invoice total. With bands
// from 0, 500 and 1000 and a total of 750, the first two qualify, the descending order puts 500
// first and the limit of one row keeps it. No matching band gives an empty result, and the invoice
// keeps its terms.
QString ChiusuraFatture::PagamentoFascia(const QString& rsTesta)
{
    const auto testa = [&](const char* colonna) { return m_rs.Value(rsTesta, QLatin1String(colonna)); };
    QString importo;
    if (Uguale(testa("FatTest.Moneta"), gsMonetaDitta)) {
        importo = m_contesto.Lit(m_piede->odTotFattura.toVariant(), TipoLungo);
    } else {
        // LireEuro gives the total in both lire and euro; the euro one is compared with the bands
        // when the company currency is the euro, otherwise the lire one.
        double lire = 0;
        double euro = 0;
        LireEuro(m_contesto, m_piede->odTotFattura.toDouble(), testa("FatTest.Cambio"),
                 testa("Monete.Operatore").toString(), testa("Monete.Moneta").toString(), lire, euro);
        importo = m_contesto.Lit(Uguale(gsCodEuro, gsMonetaDitta) ? euro : lire, TipoDouble);
    }
    const QString sql = QStringLiteral("Select Pagamento from ") + m_tabellaFasce + QStringLiteral(" Where Gruppo = ")
                        + m_contesto.Lit(testa("FatTest.GruppoCli"), TipoTesto) + QStringLiteral(" and Mastro = ")
                        + m_contesto.Lit(testa("FatTest.MastroCli"), TipoTesto) + QStringLiteral(" and Conto = ")
                        + m_contesto.Lit(testa("FatTest.ContoCli"), TipoTesto) + QStringLiteral(" and ImportoDa <= ")
                        + importo + QStringLiteral(" Order by ImportoDa Desc");
    const QString nome = m_rs.Open(*m_contesto.db, m_contesto.connessione, QString(),
                                   SqlDialetto::Limita(m_contesto.dialetto, sql, 1), false, RsSolaLettura);
    const QString pagamento =
        m_rs.NoRecords(nome) ? QString() : m_rs.Value(nome, QStringLiteral("Pagamento")).toString();
    m_rs.Close(nome);
    return pagamento;
}

// The caller must open the row with Edit before this and write it with Update after.
void ChiusuraFatture::ScriviTotali(const QString& rsTesta)
{
    m_rs.SetValue(rsTesta, QStringLiteral("TotMerce"), m_piede->odTotMerce.toVariant());
    m_rs.SetValue(rsTesta, QStringLiteral("TotSpese"), m_piede->odTotSpese.toVariant());
    m_rs.SetValue(rsTesta, QStringLiteral("TotIva"), m_piede->odTotIva.toVariant());
    m_rs.SetValue(rsTesta, QStringLiteral("TotDocum"), m_piede->odTotFattura.toVariant());
    m_rs.SetValue(rsTesta, QStringLiteral("TotImpon"), m_piede->odTotImponibile.toVariant());
    m_rs.SetValue(rsTesta, QStringLiteral("ImponRitAcc"), m_piede->odTotImpRitAcc.toVariant());
}

// `sqlLista` must already have a Where clause and no Order by, since the page condition and the
// order are appended to it. A full page means that more rows may follow: with pages of 100, a list
// of 250 ends at the short third page, and one of 200 at an empty third read.
void ChiusuraFatture::ChiudiLista(const QString& sqlLista, int16_t annoLock, QString& errori, int& numErrori,
                                  int pagina)
{
    const QString ordine =
        QStringLiteral(" Order by DocDaElab.Anno, DocDaElab.NumReg, DocDaElab.Utente, DocDaElab.Programma");
    QString dopo;
    for (bool altre = true; altre;) {
        const QString lavoro = m_rs.Open(*m_contesto.db, m_contesto.connessione, QString(),
                                         SqlDialetto::Limita(m_contesto.dialetto, sqlLista + dopo + ordine, pagina));
        if (m_rs.NoRecords(lavoro)) {
            m_rs.Close(lavoro);
            return;
        }
        altre = m_rs.RecordCount(lavoro) == pagina;
        m_rs.MoveLast(lavoro);
        // Taken before ChiudiFatture runs, because that deletes the rows the position is read
        // from.
        dopo = DopoLaRiga(lavoro);
        ChiudiFatture(lavoro, annoLock, errori, numErrori);
        m_rs.Close(lavoro);
    }
}

// The condition on the worklist rows after the current one of `lavoro`, in key order.
QString ChiusuraFatture::DopoLaRiga(const QString& lavoro) const
{
    const auto valore = [&](const char* colonna, int tipo) {
        return m_contesto.Lit(m_rs.Value(lavoro, QStringLiteral("DocDaElab.") + QLatin1String(colonna)), tipo);
    };
    // These columns and their order must match `ordine` in ChiudiLista, or pages would skip or
    // repeat rows.
    const struct {
        const char* colonna;
        int tipo;
    } chiave[] = {{"Anno", TipoIntero}, {"NumReg", TipoLungo}, {"Utente", TipoTesto}, {"Programma", TipoTesto}};
    QString dopo;
    // Builds the condition from the last column outwards. For user A and program P the first two
    // turns give "Programma > 'P'" and then "Utente > 'A' or (Utente = 'A' and (Programma >
    // 'P'))"; NumReg and Anno wrap that in the same way.
    for (int i = static_cast<int>(std::size(chiave)) - 1; i >= 0; --i) {
        const QString colonna = QStringLiteral("DocDaElab.") + QLatin1String(chiave[i].colonna);
        const QString valoreSql = valore(chiave[i].colonna, chiave[i].tipo);
        dopo = dopo.isEmpty() ? colonna + QStringLiteral(" > ") + valoreSql
                              : QStringLiteral("%1 > %2 or (%1 = %2 and (%3))").arg(colonna, valoreSql, dopo);
    }
    return QStringLiteral(" and (") + dopo + u')';
}

QString ChiusuraFatture::ChiudiFattura(int16_t anno, int32_t numero, int16_t annoLock)
{
    QString nomeLock;
    CercaBlocco(m_contesto, QStringLiteral("F"), annoLock, numero, nomeLock);
    // An invoice without its journal row is closed all the same, the user
    // told; a phase that cannot be written stops the run.
    const RisultatoFase fase = AvanzaFase(m_contesto, nomeLock, FaseChiusura);
    const QString riferimento = QStringLiteral("La fattura anno %1 n° %2: ").arg(anno).arg(numero);
    if (fase.esito == EsitoFase::SenzaRiga) MsgErrore(fase.Errore(riferimento));
    if (fase.esito == EsitoFase::Fallita) throw fase.Errore(riferimento);

    const QString chiave = QStringLiteral(" where anno = ") + m_contesto.Lit(anno, TipoIntero)
                           + QStringLiteral(" AND NumRif = ") + m_contesto.Lit(numero, TipoLungo);
    // Monete is joined only for the band lookup, which needs its currency and operator; the left
    // join keeps an invoice whose currency has no row there.
    const QString rsTesta = m_rs.Open(
        *m_contesto.db, m_contesto.connessione, QString(),
        (m_codPagVar ? QStringLiteral("Select FatTest.*, Monete.* from FatTest") + QStringLiteral(" Left Join Monete")
                           + QStringLiteral(" On Monete.Moneta = FatTest.Moneta")
                     : QStringLiteral("Select * from FatTest"))
            + chiave);
    if (m_rs.NoRecords(rsTesta)) {
        m_rs.Close(rsTesta);
        throw ErroreRuntime(
            3021, QStringLiteral("La fattura anno %1 n° %2 della lista da chiudere non esiste").arg(anno).arg(numero));
    }
    const auto testa = [&](const char* colonna) {
        return m_rs.Value(rsTesta, QStringLiteral("FatTest.") + QLatin1String(colonna));
    };
    CalcolaPiede(anno, numero);
    const QString pagamento = m_tabellaFasce.isEmpty() ? QString() : PagamentoFascia(rsTesta);

    Transazione fattura(m_contesto);
    // Read before SetValue replaces it: AggSpeseBanca needs the old terms to find the charge row
    // they brought in.
    const QString precedente = testa("Pagamento").toString();
    m_rs.Edit(rsTesta);
    ScriviTotali(rsTesta);
    if (!pagamento.isEmpty()) m_rs.SetValue(rsTesta, QStringLiteral("Pagamento"), pagamento);
    m_rs.Update(rsTesta);
    if (!pagamento.isEmpty()) {
        const QString conto =
            testa("GruppoCli").toString() + u'-' + testa("MastroCli").toString() + u'-' + testa("ContoCli").toString();
        const QString moneta = testa("Moneta").toString();
        const QString segno = SegnoDocumento(testa("FattDocumento"));
        const LatoSpesa vecchio{segno, conto, precedente, moneta};
        const LatoSpesa nuovo{segno, conto, pagamento, moneta};
        long numErrore = 0;
        QString errore;
        bool cambiata = false;
        // A nested unit for the charge alone: on an error it stays unconfirmed, so the expense
        // rows return to what they were, while the new terms and totals remain and the invoice is
        // still closed.
        Transazione spese(m_contesto);
        m_spese.AggSpeseBanca(QStringLiteral("FatSpese"), anno, numero, vecchio, nuovo, testa("Iva").toString(),
                              numErrore, errore, &cambiata);
        if (numErrore > 0) {
            AccodaErroreEvaDdt(numErrore, errore);
        } else {
            spese.Conferma();
            // A changed expense row alters the totals already written, so the footer is computed
            // and stored again. The band is not chosen a second time for the new total.
            if (cambiata) {
                CalcolaPiede(anno, numero);
                m_rs.Edit(rsTesta);
                ScriviTotali(rsTesta);
                m_rs.Update(rsTesta);
            }
        }
    }
    // Comes after any recalculation, so that odTotBolli belongs to the final footer. When
    // AggBolloFe returns false only its own changes are undone and the closing goes on.
    if (Uguale(testa("Bolli"), QStringLiteral("S"))) {
        Transazione bollo(m_contesto);
        if (AggBolloFe(m_contesto, anno, numero, QStringLiteral("S"), m_piede->odTotBolli.toDouble())) bollo.Conferma();
    }
    // Header, bank charge and stamp duty become final together; the lock name goes back to
    // ChiudiFatture, which releases it.
    fattura.Conferma();
    m_rs.Close(rsTesta);
    return nomeLock;
}
