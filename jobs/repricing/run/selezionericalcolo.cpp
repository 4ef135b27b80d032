/*
 * Builds the text of the statements that choose what the run recalculates; nothing is executed
 * here. CreaDocumentiSelezione lists the documents with their record counts, and CreaSelezione
 * reads the records themselves, narrowed by a condition such as the document range
 * CondizioneDocumenti writes. Both take FROM and WHERE from DaDove, so with the same arguments
 * they see the same records. Table names are parameters, because each document family has its own
 * header, detail and level tables.
 */
#include "jobs/repricing/run/selezionericalcolo.h"

#include "frame/core/contestoazienda.h"
#include "platform/util/utilcomuni.h"

namespace {

struct Filtro {
    // Key of the filter's text in `selezione.txt`, before the pass's offset is added.
    int campo;
    // The SQL between the header table's name and the value: dot, column and operator.
    const char* pezzo;
    // The type Lit writes the value with; it also decides whether the text is trimmed.
    int tipo;
};

// In the order the conditions are appended.
const Filtro kFiltri[] = {
    {5, ".Anno = ", TipoIntero},    {10, ".DataRif >= ", TipoData},        {20, ".DataRif <= ", TipoData},
    {30, ".NumRif >= ", TipoLungo}, {40, ".NumRif <= ", TipoLungo},        {50, ".DataDoc >= ", TipoData},
    {60, ".DataDoc <= ", TipoData}, {80, ".NumDoc >= ", TipoLungo},        {90, ".NumDoc <= ", TipoLungo},
    {70, ".PreDoc = ", TipoTesto},  {100, ".FattDocumento = ", TipoTesto},
};

// FROM and WHERE of the selection.
QString DaDove(const ContestoAzienda& contesto, const QString& testata, const QString& dettagli, const QString& livelli,
               const QString& tipoPassata, const SelezioneRicalcolo& selezione, bool gesTaglie)
{
    // The invoice pass has its filters 200 keys higher: the lowest NumRif is under 30 for the DDT
    // pass and under 230 for the invoices.
    const int base = tipoPassata.compare(u"Fat", Qt::CaseInsensitive) == 0 ? 200 : 0;
    const QString& t = testata;
    const QString& d = dettagli;
    QString sql = QStringLiteral(" FROM ");
    // The inner joins drop records: a document without its currency in Monete, or a row without
    // its article in Articoli, is not selected. The left joins keep the record and leave the
    // joined columns null.
    sql += t + QStringLiteral(" INNER JOIN Monete ON ") + t + QStringLiteral(".Moneta = Monete.Moneta");
    sql += QStringLiteral(" LEFT JOIN PianoConti ON ") + t + QStringLiteral(".GruppoCli = PianoConti.Gruppo AND ") + t
           + QStringLiteral(".MastroCli = PianoConti.Mastro AND ") + t + QStringLiteral(".ContoCli = PianoConti.Conto");
    // With `aggListino` the price list is the one of the customer's account, otherwise the one on
    // the header. The first form names PianoConti, so this join must come after that one.
    sql += selezione.aggListino
               ? QStringLiteral(" LEFT JOIN Listini ON PianoConti.Listino = Listini.Listino")
               : QStringLiteral(" LEFT JOIN Listini ON ") + t + QStringLiteral(".Listino = Listini.Listino");
    sql += QStringLiteral(" LEFT JOIN FattDocumenti ON ") + t
           + QStringLiteral(".FattDocumento = FattDocumenti.FattDocumento");
    // A document is identified by year and number together, so the joins to the detail and level
    // tables compare both.
    sql += QStringLiteral(" INNER JOIN ") + d + QStringLiteral(" ON ") + t + QStringLiteral(".NumRif = ") + d
           + QStringLiteral(".NumRif AND ") + t + QStringLiteral(".Anno = ") + d + QStringLiteral(".Anno");
    sql += QStringLiteral(" INNER JOIN Articoli ON Articoli.Articolo = ") + d + QStringLiteral(".Articolo");
    sql += QStringLiteral(" LEFT JOIN TabIva ON ") + d + QStringLiteral(".Iva = TabIva.Iva");
    if (gesTaglie) {
        // A detail row with three level rows comes out as three records, each repeating the header
        // and detail columns. One without level rows comes out once, with null level columns.
        sql += QStringLiteral(" LEFT JOIN ") + livelli + QStringLiteral(" ON ") + livelli + QStringLiteral(".RigLiv = ")
               + d + QStringLiteral(".RigLiv AND ") + livelli + QStringLiteral(".NumRif = ") + d
               + QStringLiteral(".NumRif AND ") + livelli + QStringLiteral(".Anno = ") + d + QStringLiteral(".Anno");
    }
    // This condition is always written, so whatever follows can begin with AND.
    sql += QStringLiteral(" WHERE ") + t + QStringLiteral(".Stato IS NULL");
    if (tipoPassata.compare(u"DDT", Qt::CaseInsensitive) == 0)
        sql += QStringLiteral(" AND ") + t + QStringLiteral(".Tipo = ") + contesto.Lit(QStringLiteral("3"), TipoTesto);
    sql += QStringLiteral(" AND ") + d + QStringLiteral(".TipoRiga = ") + contesto.Lit(QStringLiteral("A"), TipoTesto);
    for (const Filtro& f : kFiltri) {
        // An empty box adds no condition, so with no box filled the pass takes every document that
        // meets the fixed conditions.
        const QString testo = selezione.txt.value(base + f.campo);
        if (UtilComuni::Vuoto(testo)) continue;
        sql += QStringLiteral(" AND ") + t + QLatin1String(f.pezzo)
               + contesto.Lit(f.tipo == TipoTesto ? testo : testo.trimmed(), f.tipo);
    }
    return sql;
}

}  // namespace

// The steps read and write the record by qualified name, so a column they use must be listed here.
// `condizione` is appended as it stands after the WHERE: it must be empty or begin with " AND ".
QString CreaSelezione(const ContestoAzienda& contesto, const QString& testata, const QString& dettagli,
                      const QString& livelli, const QString& tipoPassata, const SelezioneRicalcolo& selezione,
                      bool gesTaglie, const QString& condizione)
{
    const QString& t = testata;
    const QString& d = dettagli;
    // Each name gets a comma in front, so the lists can be chained after the first column, which
    // is written by hand.
    const auto colonne = [](const QString& tabella, const QStringList& nomi) {
        QString testo;
        for (const QString& nome : nomi) testo += QStringLiteral(", ") + tabella + u'.' + nome;
        return testo;
    };
    // The columns the steps read and write, with the keys of the tables written.
    QString sql =
        QStringLiteral("SELECT ") + t + QStringLiteral(".Anno")
        + colonne(t, {QStringLiteral("NumRif"), QStringLiteral("Tipo"), QStringLiteral("DataRif"),
                      QStringLiteral("Moneta"), QStringLiteral("GruppoCli"), QStringLiteral("MastroCli"),
                      QStringLiteral("ContoCli"), QStringLiteral("Listino"), QStringLiteral("IndSped"),
                      QStringLiteral("PrezziIvati"), QStringLiteral("Cambio"), QStringLiteral("DescPers1"),
                      QStringLiteral("ScontoCli"), QStringLiteral("TotDocum"), QStringLiteral("TotImpon"),
                      QStringLiteral("TotIva"), QStringLiteral("TotMerce"), QStringLiteral("TotSpese")})
        + colonne(d, {QStringLiteral("Anno"), QStringLiteral("NumRif"), QStringLiteral("RigDet"),
                      QStringLiteral("RigLiv"), QStringLiteral("Qta"), QStringLiteral("ValUnitario"),
                      QStringLiteral("ValTotale"), QStringLiteral("ValLire"), QStringLiteral("ValEuro"),
                      QStringLiteral("Promozione"), QStringLiteral("ScontoArt"), QStringLiteral("ScontoCli"),
                      QStringLiteral("ScontoQuant"), QStringLiteral("ScontoTab"), QStringLiteral("ScontoTot")})
        + colonne(QStringLiteral("Monete"), {QStringLiteral("Moneta"), QStringLiteral("NumDec"),
                                             QStringLiteral("NumDecGest"), QStringLiteral("Operatore")});
    // The level columns, their join and their place in the ORDER BY all depend on `gesTaglie`;
    // naming the level table without joining it would make the statement invalid.
    if (gesTaglie) {
        sql += colonne(livelli, {QStringLiteral("Anno"), QStringLiteral("NumRif"), QStringLiteral("RigLiv"),
                                 QStringLiteral("Livello1"), QStringLiteral("Livello2"), QStringLiteral("LivGruppo1"),
                                 QStringLiteral("LivGruppo2"), QStringLiteral("Qta"), QStringLiteral("ValUnitario"),
                                 QStringLiteral("ValTotale"), QStringLiteral("ValLire"), QStringLiteral("ValEuro"),
                                 QStringLiteral("ScontoTot")});
    }
    sql += QStringLiteral(
        ", Articoli.Articolo, Articoli.Settore, Articoli.FlagLivLis, Articoli.LivGruppo1, Articoli.LivGruppo2"
        ", Articoli.ArtGruppo, Articoli.ArtSottoGru"
        ", Listini.Listino, Listini.Ivato, Listini.Sconto, Listini.ScoSomSost"
        ", PianoConti.Categoria, PianoConti.IndSped"
        ", TabIva.Aliquota, FattDocumenti.TabSconti");
    sql += DaDove(contesto, testata, dettagli, livelli, tipoPassata, selezione, gesTaglie) + condizione;
    // The order keeps the records of a document together, and within it the level records of a
    // row. The run needs this, because it commits document by document and recognises the end of a
    // row's levels by looking at the next record.
    sql += QStringLiteral(" ORDER BY ") + t + QStringLiteral(".Anno, ") + t + QStringLiteral(".NumRif, ") + d
           + QStringLiteral(".RigDet");
    if (gesTaglie)
        sql += QStringLiteral(", ") + livelli + QStringLiteral(".Livello1, ") + livelli + QStringLiteral(".Livello2");
    return sql;
}

// Righe counts joined records and not detail rows: one row with three levels counts 3 when
// `gesTaglie` is set. The order by year and number matches CreaSelezione, so consecutive documents
// of this list form a range for CondizioneDocumenti.
QString CreaDocumentiSelezione(const ContestoAzienda& contesto, const QString& testata, const QString& dettagli,
                               const QString& livelli, const QString& tipoPassata, const SelezioneRicalcolo& selezione,
                               bool gesTaglie)
{
    const QString& t = testata;
    return QStringLiteral("SELECT ") + t + QStringLiteral(".Anno, ") + t + QStringLiteral(".NumRif, COUNT(*) AS Righe")
           + DaDove(contesto, testata, dettagli, livelli, tipoPassata, selezione, gesTaglie)
           + QStringLiteral(" GROUP BY ") + t + QStringLiteral(".Anno, ") + t + QStringLiteral(".NumRif ORDER BY ") + t
           + QStringLiteral(".Anno, ") + t + QStringLiteral(".NumRif");
}

// Takes the documents from the first to the last, both included, comparing the year first and the
// number only within the end years. From 2023/950 to 2024/20, document 2023/960 passes because its
// number is not below 950 and its year is before 2024; 2024/21 fails the second half. Comparing
// the numbers alone would lose 2023/960, as 960 is above 20.
QString CondizioneDocumenti(const ContestoAzienda& contesto, const QString& testata, int anno1, long numRif1, int anno2,
                            long numRif2)
{
    const QString& t = testata;
    return QStringLiteral(" AND (") + t + QStringLiteral(".Anno > ") + contesto.Lit(anno1, TipoIntero)
           + QStringLiteral(" OR (") + t + QStringLiteral(".Anno = ") + contesto.Lit(anno1, TipoIntero)
           + QStringLiteral(" AND ") + t + QStringLiteral(".NumRif >= ") + contesto.Lit(qlonglong(numRif1), TipoLungo)
           + QStringLiteral(")) AND (") + t + QStringLiteral(".Anno < ") + contesto.Lit(anno2, TipoIntero)
           + QStringLiteral(" OR (") + t + QStringLiteral(".Anno = ") + contesto.Lit(anno2, TipoIntero)
           + QStringLiteral(" AND ") + t + QStringLiteral(".NumRif <= ") + contesto.Lit(qlonglong(numRif2), TipoLungo)
           + QStringLiteral("))");
}
