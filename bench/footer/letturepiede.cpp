/*
 * Reads an invoice's data through four prepared queries and counts the values fetched, as a plain
 * SQL yardstick for timing. The constructor writes the year into the query texts and leaves the
 * invoice number as a placeholder, so one object serves one year. Each call then binds, runs and
 * drains the queries, fetching every column of every row.
 */
#include "bench/footer/letturepiede.h"

#include <QSqlRecord>

// The text itself decides whether a number is bound: a question mark anywhere in it, even inside a
// literal, counts as the placeholder.
LetturePiede::Lettura::Lettura(const QSqlDatabase& db, const QString& sql) : m_q(db), m_perFattura(sql.contains(u'?'))
{
    // Must come before the query is prepared; it spares Qt from keeping rows already passed.
    m_q.setForwardOnly(true);
    m_q.prepare(sql);
}

qint64 LetturePiede::Lettura::Leggi(int numero)
{
    if (m_perFattura) m_q.bindValue(0, numero);
    m_q.exec();
    // The columns are known once the query has run, and are the same for every invoice, so they
    // are counted on the first run and kept; -1 means not yet counted.
    if (m_colonne < 0) m_colonne = m_q.record().count();
    qint64 valori = 0;
    while (m_q.next()) {
        for (int i = 0; i < m_colonne; ++i) valori += m_q.value(i).isValid() ? 1 : 0;
    }
    return valori;
}

// With anno 2024, %1 becomes 2024 while the ? stays for Leggi, at position 0 wherever it occurs.
// The left joins keep rows whose master is absent, such as an expense with no VAT code.
LetturePiede::LetturePiede(const QSqlDatabase& db, int anno)
    : m_testa(db,
              QStringLiteral("SELECT FatTest.Acconto, FatTest.ScoPagSuDett, FatTest.Abbuono, FatTest.Bolli, "
                             "FatTest.DataRif, FatTest.GruppoCli, FatTest.MastroCli, FatTest.ContoCli, "
                             "FatTest.PercRitAcc, FatTest.Peso, FatTest.Moneta, FatTest.Pagamento, "
                             "FatTest.PrezziIvati, FatTest.ScontoPag, FattDocumenti.RegimeMargine, "
                             "FattDocumenti.Segno, FattDocumenti.FattDocumento, Monete.NumDec, PagTipi.TipoEffetto, "
                             "PagTipi.AddBolli, Pagamenti.NumScad, TabIva.TipoIva, Stati.Cee, Stati.Iso FROM FatTest"
                             " LEFT JOIN Monete ON FatTest.Moneta = Monete.Moneta"
                             " LEFT JOIN FattDocumenti ON FatTest.FattDocumento = FattDocumenti.FattDocumento"
                             " LEFT JOIN Pagamenti ON FatTest.Pagamento = Pagamenti.Pagamento"
                             " LEFT JOIN PagTipi ON Pagamenti.PagTipo = PagTipi.PagTipo"
                             " LEFT JOIN TabIva ON FatTest.Iva = TabIva.Iva"
                             " LEFT JOIN PianoConti ON FatTest.GruppoCli = PianoConti.Gruppo AND "
                             "FatTest.MastroCli = PianoConti.Mastro AND FatTest.ContoCli = PianoConti.Conto"
                             " LEFT JOIN Stati ON PianoConti.Stato = Stati.Stato"
                             " WHERE FatTest.NumRif = ? AND FatTest.Anno = %1")
                  .arg(anno)),
      m_bolli(db, QStringLiteral(
                      "SELECT TaBolli.*, TabIva.* FROM TaBolli LEFT JOIN TabIva ON TaBolli.CodEseBollo = TabIva.Iva")),
      m_righe(db,
              QStringLiteral("SELECT FatDett.*, FatDett.GruppoVen || FatDett.MastroVen || FatDett.ContoVen AS Conto, "
                             "TabIva.*, 'N' AS ArtCauzione FROM FatDett LEFT JOIN TabIva ON FatDett.Iva = TabIva.Iva"
                             " WHERE FatDett.NumRif = ? AND FatDett.Anno = %1"
                             " ORDER BY FatDett.Iva, FatDett.ContoVen, FatDett.RigDet")
                  .arg(anno)),
      m_spese(db,
              QStringLiteral("SELECT FatSpese.*, TabIva.*, Spese.* FROM (FatSpese LEFT JOIN TabIva ON FatSpese.Iva = "
                             "TabIva.Iva) LEFT JOIN Spese ON FatSpese.Spesa = Spese.Spesa"
                             " WHERE FatSpese.Anno = %1 AND FatSpese.NumRif = ? ORDER BY FatSpese.Iva")
                  .arg(anno))
{
}

qint64 LetturePiede::Leggi(int numero)
{
    // The stamp query has no placeholder and ignores the number, but is run again for each
    // invoice. C++ does not fix the order of these four calls, and the sum does not depend on it.
    return m_testa.Leggi(numero) + m_bolli.Leggi(numero) + m_righe.Leggi(numero) + m_spese.Leggi(numero);
}
