/*
 * Reads the rows of many documents with a few queries and then serves them to the calculation one
 * document at a time. LeggiPagina has LetturaPagina run the queries and note where each document's
 * rows lie; ApriParte later opens that range, or queries for the single document when the page
 * does not cover it. AttributiIvaRiga follows the same choice, because page rows carry just a VAT
 * code while single-document rows carry the attributes themselves. FirmaLetture ties the two sides
 * together, so a page built with other tables or settings is passed over.
 */
#include "engines/footer/paginapiede.h"

#include "engines/footer/sccalcpiedefat.h"
#include "platform/data/dbazienda.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <QMap>
#include <QStringList>

// A page of documents read at once: on a database server each query costs a
// round trip and a plan, so a run that calculates many documents asks three
// queries per page instead of three per document.

namespace {

// The year fills the high 32 bits and the number the low ones, so two documents cannot share a
// key: 2024 and 15 give 2024 × 4294967296 + 15.
qint64 Chiave(qint64 anno, qint64 numero)
{
    return (anno << 32) + numero;
}

// The page's documents as a condition on a table's Anno and NumRif, the
// table written %1: per year, its numbers in a list.
QString Condizione(const std::vector<std::pair<int16_t, int32_t>>& documenti, const ContestoAzienda& contesto)
{
    // Documents 5 and 9 of 2023 and 7 of 2024 give one group per year, joined by Or. The outer
    // brackets let the condition be combined with others by And. The list must not be empty, which
    // LeggiPagina checks beforehand.
    QMap<int16_t, QStringList> perAnno;
    for (const auto& [anno, numero] : documenti) perAnno[anno] << contesto.Lit(qlonglong(numero), TipoLungo);
    QStringList condizioni;
    for (auto anno = perAnno.cbegin(); anno != perAnno.cend(); ++anno) {
        condizioni << QStringLiteral("(%1.Anno = ") + contesto.Lit(anno.key(), TipoIntero)
                          + QStringLiteral(" And %1.NumRif In (") + anno->join(u',') + QStringLiteral("))");
    }
    return u'(' + condizioni.join(QStringLiteral(" Or ")) + u')';
}

}  // namespace

// Whatever changes the text of the queries has to be part of this string, or ApriParte would take
// rows from a page read with different tables or settings.
QString scCalcPiedeFat::FirmaLetture() const
{
    return QStringList{osTabTesta,
                       osTabDett,
                       osTabLiv,
                       osTabSpese,
                       osTipoGest,
                       mbGesTaglie ? QStringLiteral("S") : QStringLiteral("N"),
                       mImpostazioni && mImpostazioni->gestVuotiCauz ? QStringLiteral("S") : QStringLiteral("N")}
        .join(u'|');
}

// The previous page is dropped first, even when nothing new can be read. Without a page the
// calculation still works, each document running its own queries.
void scCalcPiedeFat::LeggiPagina(const std::vector<std::pair<int16_t, int32_t>>& documenti, PartiPagina parti)
{
    mPagina.reset();
    if (documenti.empty() || !m_contesto.db) return;
    // A page that cannot be read leaves each document to be read alone, its
    // failure then reported in its own footer's errors.
    try {
        mPagina = LetturaPagina(documenti, parti);
    } catch (const ErroreRuntime&) {
        mPagina.reset();
    }
}

std::unique_ptr<PaginaPiede> scCalcPiedeFat::LetturaPagina(const std::vector<std::pair<int16_t, int32_t>>& documenti,
                                                           PartiPagina parti)
{
    LeggiImpostazioni();
    mbGesTaglie = mImpostazioni->gesTaglie;
    auto pagina = std::make_unique<PaginaPiede>();
    const QString condizione = Condizione(documenti, m_contesto);
    // Every requested document gets an entry with empty ranges, so one without expense rows is
    // served as an empty part instead of being queried again.
    for (const auto& [anno, numero] : documenti) pagina->documenti.insert(Chiave(anno, numero), {});
    std::array<QString, 3> sql;
    SqlTestata(sql[0], condizione);
    // When just the headers are wanted the line query stays empty, and ApriParte then reads the
    // lines document by document. The expenses do not depend on this choice.
    if (parti == PartiPagina::Tutte) SqlDettagli(sql[1], mImpostazioni->gestVuotiCauz, condizione);
    if (!UtilComuni::Vuoto(osTabSpese, TipoTesto)) SqlSpese(sql[2], condizione);
    for (int parte = 0; parte < 3; ++parte) {
        if (sql[parte].isEmpty()) continue;
        const QString nome =
            pagina->righe.Open(*m_contesto.db, m_contesto.connessione, QString(), sql[parte], false, RsSolaLettura);
        pagina->parti[parte] = nome;
        const QString anno = QStringLiteral("PaginaAnno");
        const QString numero = QStringLiteral("PaginaNumRif");
        for (long riga = 0; !pagina->righe.Eof(nome); pagina->righe.MoveNext(nome), ++riga) {
            const qint64 chiave = Chiave(UtilComuni::ConvIntero(pagina->righe.Value(nome, anno)),
                                         UtilComuni::ConvNumero(pagina->righe.Value(nome, numero)));
            const auto documento = pagina->documenti.find(chiave);
            // The row counter still advances for a skipped row, because the ranges are positions
            // in the whole recordset.
            if (documento == pagina->documenti.end()) continue;
            auto& [da, a] = (*documento)[size_t(parte)];
            // Equal ends mean no row so far, so the first one sets the start: rows 3, 4 and 5 give
            // the range 3 to 6, end excluded. This needs the queries to return each document's
            // rows next to each other, as a range would also take in whatever lies between them.
            if (da == a) da = riga;
            a = riga + 1;
        }
    }
    if (!sql[1].isEmpty() || !sql[2].isEmpty()) {
        QString codici;
        SqlIvaPagina(codici);
        const QString nome =
            pagina->righe.Open(*m_contesto.db, m_contesto.connessione, QString(), codici, false, RsSolaLettura);
        for (; !pagina->righe.Eof(nome); pagina->righe.MoveNext(nome)) {
            pagina->iva.insert(pagina->righe.Value(nome, QStringLiteral("PaginaIva")).toString(),
                               Piede::LeggiAttributiIva(pagina->righe, nome));
        }
        // The recordset of codes is finished with once copied into the map, while those of the
        // parts stay open for ApriParte to draw on.
        pagina->righe.Close(nome);
    }
    // Taken after the settings and mbGesTaglie have been set above, since the signature includes
    // both.
    pagina->firma = FirmaLetture();
    return pagina;
}

QString scCalcPiedeFat::ApriParte(int parte)
{
    // Cleared first and set again once the page's range is open, so AttributiIvaRiga knows which
    // kind of row it is given, even after a failed opening.
    mParteDaPagina[size_t(parte)] = false;
    if (mPagina && !mPagina->parti[size_t(parte)].isEmpty() && mPagina->firma == FirmaLetture()) {
        const auto documento = mPagina->documenti.constFind(Chiave(miAnno, mlNumRif));
        if (documento != mPagina->documenti.constEnd()) {
            const auto& [da, a] = (*documento)[size_t(parte)];
            const QString nome = mgRsPiede->OpenParte(mPagina->righe, mPagina->parti[size_t(parte)], da, a);
            mParteDaPagina[size_t(parte)] = true;
            return nome;
        }
    }
    QString sql;
    if (parte == 0) SqlTestata(sql);
    if (parte == 1) SqlDettagli(sql, mLavoro.mbGestVuotiCauz);
    if (parte == 2) SqlSpese(sql);
    // On SQLite the line rows are opened forward-only, which suits LetturaDettagli, as it walks
    // them once from first to last.
    const bool avanti =
        parte == 1 && m_contesto.db && m_contesto.db->DialettoConn(m_contesto.connessione) == Dialetto::Sqlite;
    return Apri(sql, avanti ? RsSoloAvanti : RsSolaLettura);
}

// The part must be the one psRs was opened for, since it decides whether the attributes come from
// the row or from the page's map.
Piede::AttributiIva scCalcPiedeFat::AttributiIvaRiga(const QString& psRs, int parte) const
{
    if (!mParteDaPagina[size_t(parte)] || !mPagina) return Piede::LeggiAttributiIva(*mgRsPiede, psRs);
    // A row that joins no VAT code reads its attributes as Null columns: empty.
    const QVariant codice = Valore(psRs, QStringLiteral("PaginaIva"));
    const auto attributi = mPagina->iva.constFind(codice.toString());
    // A Null code is tested on its own, because as text it is empty and could match an entry
    // stored under an empty code. The exempt flag is still derived from the empty VAT type.
    if (codice.isNull() || attributi == mPagina->iva.constEnd()) {
        Piede::AttributiIva vuoti;
        vuoti.esente = Piede::Esente(vuoti.tipoIva);
        return vuoti;
    }
    return *attributi;
}
