/*
 * Reads one invoice into a FatturaSql with three prepared SELECTs keyed by year and number:
 * Testata takes the header from a single row, Righe the sums of the goods and the expenses. The
 * two methods do not depend on each other's results. Columns are read by position, so a change to
 * a select list has to be matched by the indices in its method. Amounts and VAT rates turn into
 * whole hundredths here, which lets later sums be exact.
 */
#include "bench/posting/letturafatturasql.h"

#include <cmath>

namespace {

// VAT types of exempt codes: no VAT, and no share of expenses spread by taxable amount.
bool Esente(const QVariant& tipoIva)
{
    // A VAT code without a row in TabIva has a Null type, which reads as empty text and so counts
    // as not exempt.
    const QString tipo = tipoIva.toString();
    return tipo == u"2" || tipo == u"3" || tipo == u"4" || tipo == u"5";
}

// Hundredths of a percent: 22 gives 2200 and 5.5 gives 550. A Null rate gives 0.
qint64 Aliquota(const QVariant& aliquota)
{
    return std::llround(aliquota.toDouble() * 100);
}

}  // namespace

// Rounds instead of truncating because the product can fall just short: 0.29 * 100 is
// 28.999999999999996 as a double and has to give 29. A Null amount gives 0.
qint64 Centesimi(const QVariant& importo)
{
    return std::llround(importo.toDouble() * 100);
}

// The header's joins are all LEFT, so an invoice without a document type, account row or payment
// is still found, with Nulls in those columns. Goods lines are rounded one by one before they are
// summed: two lines of 10.004 give 20.00, not 20.01. A Null cost centre and an empty one fall into
// the same group. Expenses use an inner join to Spese, so a row whose expense is not there is left
// out, as is one with CassaPrev 'S'; a Null CassaPrev counts as 'N'.
LetturaFatturaSql::LetturaFatturaSql(QSqlDatabase& db, const AnagraficheContabSql& anagrafiche)
    : m_anagrafiche(anagrafiche),
      m_testata(db, QStringLiteral(
                        "SELECT FatTest.DataDoc, FatTest.PreDoc, FatTest.NumDoc, FatTest.GruppoCli, FatTest.MastroCli, "
                        "FatTest.ContoCli, FattDocumenti.Causale, FatTest.Pagamento, FatTest.Acconto, FatTest.Abbuono, "
                        "FatTest.PercRitAcc, FatTest.CentroDiCosto, PianoConti.BlackList, FatTest.PeriodoIva, "
                        "FatTest.AnnoIva, FatTest.PreDocOrig, FatTest.NumDocOrig, FatTest.DataDocOrig, FatTest.RagRB, "
                        "FatTest.Banca, FatTest.RifAnniPrec, FatTest.Contratto, FatTest.CIG, FatTest.CUP, "
                        "PagTipi.RegIncAut, PagTipi.Gruppo, PagTipi.Mastro, PagTipi.Conto, PagTipi.Causale, "
                        "COALESCE(PianoConti.MeseNoEf1, 0), COALESCE(PianoConti.MeseNoEf2, 0), "
                        "COALESCE(PianoConti.GioMesSucc1, 0), COALESCE(PianoConti.GioMesSucc2, 0) "
                        "FROM FatTest LEFT JOIN FattDocumenti ON FattDocumenti.FattDocumento = FatTest.FattDocumento "
                        "LEFT JOIN PianoConti ON PianoConti.Gruppo = FatTest.GruppoCli AND PianoConti.Mastro = "
                        "FatTest.MastroCli AND PianoConti.Conto = FatTest.ContoCli "
                        "LEFT JOIN Pagamenti ON Pagamenti.Pagamento = FatTest.Pagamento "
                        "LEFT JOIN PagTipi ON PagTipi.PagTipo = Pagamenti.PagTipo "
                        "WHERE FatTest.Anno = ? AND FatTest.NumRif = ?")),
      m_voci(db, QStringLiteral("SELECT d.Iva, t.Aliquota, t.TipoIva, d.GruppoVen, d.MastroVen, d.ContoVen, "
                                "COALESCE(d.CentroDiCosto, ''), SUM(ROUND(d.ValTotale, 2)), "
                                "SUM(CASE WHEN d.Omaggio = 'S' THEN ROUND(d.ValTotale, 2) ELSE 0 END), "
                                "SUM(CASE WHEN d.SoggRitAcc = 'S' THEN ROUND(d.ValTotale, 2) ELSE 0 END) "
                                "FROM FatDett d LEFT JOIN TabIva t ON t.Iva = d.Iva "
                                "WHERE d.Anno = ? AND d.NumRif = ? AND d.TipoRiga IN ('A', 'M') "
                                "GROUP BY d.Iva, t.Aliquota, t.TipoIva, d.GruppoVen, d.MastroVen, d.ContoVen, "
                                "COALESCE(d.CentroDiCosto, '') ORDER BY d.Iva, d.GruppoVen, d.MastroVen, d.ContoVen")),
      m_spese(db, QStringLiteral("SELECT s.Iva, t.Aliquota, t.TipoIva, m.AddebitoIva, m.Gruppo, m.Mastro, m.Conto, "
                                 "ROUND(s.Importo, 2), s.SoggRitAcc FROM FatSpese s JOIN Spese m ON m.Spesa = s.Spesa "
                                 "LEFT JOIN TabIva t ON t.Iva = s.Iva "
                                 "WHERE s.Anno = ? AND s.NumRif = ? AND COALESCE(s.CassaPrev, 'N') <> 'S' "
                                 "ORDER BY s.Iva, m.Gruppo, m.Mastro, m.Conto"))
{
}

bool LetturaFatturaSql::Testata(int anno, long numRif, FatturaSql& f)
{
    QSqlQuery& q = m_testata.Esegui({anno, static_cast<qlonglong>(numRif)});
    // Returns before anything is written, so `f` keeps its former content when the invoice is not
    // found.
    if (!q.next()) return false;
    TestataFatturaSql& t = f.testata;
    t.anno = anno;
    t.numRif = numRif;
    t.data = q.value(0).toDate();
    t.preDoc = q.value(1).toString();
    t.numero = static_cast<long>(std::llround(q.value(2).toDouble()));
    // For number 0 the text is empty while `numero` stays 0, so document number and protocol
    // number differ in that case.
    t.numDoc = t.numero == 0 ? QString() : QString::number(t.numero);
    t.cliente = {q.value(3).toString(), q.value(4).toString(), q.value(5).toString()};
    t.causale = q.value(6).toString().isEmpty() ? m_anagrafiche.causaleFatture : q.value(6).toString();
    // Held as a QVariant so that a Null survives until it is written; fields read with toString()
    // turn a Null into empty text.
    t.pagamento = q.value(7);
    t.acconto = Centesimi(q.value(8));
    t.abbuono = Centesimi(q.value(9));
    t.percRitAcc = q.value(10).toDouble();
    t.centroDiCosto = q.value(11);
    t.blackList = q.value(12);
    t.periodoIva = q.value(13).toInt();
    t.annoIva = q.value(14).toInt();
    t.preDocOrig = q.value(15);
    t.numDocOrig = q.value(16);
    t.dataDocOrig = q.value(17);
    t.ragRB = q.value(18);
    t.banca = q.value(19);
    t.rifAnniPrec = q.value(20);
    t.contratto = q.value(21);
    t.cig = q.value(22);
    t.cup = q.value(23);
    t.incassoAutomatico = q.value(24).toString().compare(u"S", Qt::CaseInsensitive) == 0;
    t.contoIncasso = {q.value(25).toString(), q.value(26).toString(), q.value(27).toString()};
    t.causaleIncasso = q.value(28).toString();
    t.esclusi = {q.value(29).toInt(), q.value(30).toInt(), q.value(31).toInt(), q.value(32).toInt()};
    // One row is fetched and the cursor is still open; finish() releases it and keeps the
    // statement prepared for the next invoice.
    q.finish();
    return true;
}

void LetturaFatturaSql::Righe(int anno, long numRif, FatturaSql& f)
{
    const QVariantList chiave{anno, static_cast<qlonglong>(numRif)};
    // Both lists are emptied before they are filled, so the same FatturaSql can serve one invoice
    // after another.
    f.voci.clear();
    QSqlQuery& voci = m_voci.Esegui(chiave);
    while (voci.next()) {
        // The values follow the field order of VoceFatturaSql. The last two sums are parts of the
        // first, not additions to it: a line of 100.00 and a gift of 20.00 in one group give
        // valore 12000 and omaggi 2000.
        f.voci.push_back({voci.value(0).toString(),
                          Aliquota(voci.value(1)),
                          Esente(voci.value(2)),
                          {voci.value(3).toString(), voci.value(4).toString(), voci.value(5).toString()},
                          voci.value(6),
                          Centesimi(voci.value(7)),
                          Centesimi(voci.value(8)),
                          Centesimi(voci.value(9))});
    }
    f.spese.clear();
    QSqlQuery& spese = m_spese.Esegui(chiave);
    while (spese.next()) {
        f.spese.push_back({spese.value(0).toString(),
                           Aliquota(spese.value(1)),
                           Esente(spese.value(2)),
                           spese.value(3).toString().compare(u"R", Qt::CaseInsensitive) == 0,
                           {spese.value(4).toString(), spese.value(5).toString(), spese.value(6).toString()},
                           Centesimi(spese.value(7)),
                           spese.value(8).toString().compare(u"S", Qt::CaseInsensitive) == 0});
    }
}
