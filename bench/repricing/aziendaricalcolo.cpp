/*
 * Fills an empty company with generated rows by running a fixed list of INSERT ... SELECT
 * statements over a helper table of numbers, so that the database makes the rows and the program
 * sends only a few statements. Each value is arithmetic on a row number, so the same arguments
 * give the same company. The order counts: the number table comes first and is dropped last, and
 * each family writes its document heads, then rows read from the heads, then levels read from the
 * rows. The plain SQL run in ricalcolosql.cpp compares with the same filler texts, such as '~ç~',
 * so the two must change together.
 */
#include "bench/repricing/aziendaricalcolo.h"

#include "platform/data/dbazienda.h"
#include "platform/util/utilcomuni.h"

#include <QDate>
#include <QStringList>

namespace {

// The helper table of integers from 1 up; it is created and dropped inside the one transaction, so
// it does not stay in the finished company.
const QString kNumeri = QStringLiteral("RicalcoloNumeri");

// Gives the date as SQL text in the connection's dialect. The statements paste it in without
// quotes of their own, so the text must already be a complete literal.
QString Data(const QDate& data, Dialetto dialetto)
{
    return UtilComuni::ValoreSql(data, TipoData, dialetto);
}

}  // namespace

void ScriviAziendaRicalcolo(DbAzienda& db, const QString& conn, int anno, int documenti)
{
    const Dialetto d = db.DialettoConn(conn);
    const QString a = QString::number(anno);
    const QString gen = Data(QDate(anno, 1, 1), d);
    // The second list price starts here, the first on 1 January. Both have begun by the document
    // date, so a lookup must pick the later one: article A12 costs 10 + 12 + 1 = 23 from January
    // and 24 from March.
    const QString mar = Data(QDate(anno, 3, 1), d);
    const QString feb = Data(QDate(anno, 2, 1), d);
    const QString dic = Data(QDate(anno, 12, 31), d);
    // The date of every document. It must stay after the March prices and inside the promotion
    // period that runs from 1 February to 31 December, or the promotions and second prices would
    // not be used.
    const QString giu = Data(QDate(anno, 6, 15), d);
    const QString fine = Data(QDate(9999, 12, 31), d);
    const QString n = kNumeri;
    db.BeginTrans(conn);
    db.Execute(conn, QStringLiteral("CREATE TABLE %1 (N INTEGER NOT NULL PRIMARY KEY)").arg(n));
    db.Execute(conn, QStringLiteral("INSERT INTO %1 (N) VALUES (1)").arg(n));
    // Each turn copies the rows present, shifted by their count, and so doubles them: 1, 2, 4 and
    // on to 512 for 300, or 8192 for 5000 documents. The floor of 300 is there for the articles,
    // which need that many numbers even when few documents are asked for.
    for (int presenti = 1; presenti < qMax(documenti, 300); presenti *= 2)
        db.Execute(conn, QStringLiteral("INSERT INTO %1 (N) SELECT N + %2 FROM %1").arg(n).arg(presenti));
    // Builds the three statements of one family without running them. Only whether `bolli` is
    // empty matters: when it is not, the head gets the extra column with the value 'N'.
    const auto documentiDi = [&](const QString& testata, const QString& dettagli, const QString& livelli,
                                 const QString& tipoDoc, const QString& bolli) {
        // Document 1 goes to account 2 with list L1, although that customer's own list is L2. Its
        // ten rows take articles (10 + row) % 300 + 1, thus A12 to A21, and the four divisible by
        // 3 are sized. A sized row has quantity 6 because its levels hold 1, 2 and 3 pieces. The
        // space after each modulo sign keeps QString::arg from reading it as a place marker, and
        // `documenti` needs its own arg call because the call with several arguments takes only
        // strings.
        return QStringList{
            QStringLiteral(
                "INSERT INTO %1 (Anno, NumRif, DataRif, FattDocumento, PreDoc, NumDoc, DataDoc, Tipo, GruppoCli,"
                " MastroCli, ContoCli, Listino, PrezziIvati, Moneta, Cambio, Pagamento, ScontoCli%2)"
                " SELECT %3, N, %4, '%5', 'A', N, %4, '3', '06', '01', CAST(N % 100 + 1 AS VARCHAR),"
                " 'L' || CAST(N % 3 AS VARCHAR), 'N', 'Euro', 1, 'RD', CASE WHEN N % 4 = 0 THEN '5' END%6"
                " FROM %7 WHERE N <= %8")
                .arg(testata, bolli.isEmpty() ? QString() : QStringLiteral(", Bolli"), a, giu, tipoDoc,
                     bolli.isEmpty() ? QString() : QStringLiteral(", 'N'"), n)
                .arg(documenti),
            QStringLiteral(
                "INSERT INTO %1 (Anno, NumRif, RigDet, RigLiv, TipoRiga, Articolo, Qta, ValUnitario, ValTotale,"
                " Iva, GruppoVen, MastroVen, ContoVen, Omaggio)"
                " SELECT t.Anno, t.NumRif, r.N, r.N, 'A', 'A' || CAST((t.NumRif * 10 + r.N) % 300 + 1 AS VARCHAR),"
                " CASE WHEN ((t.NumRif * 10 + r.N) % 300 + 1) % 3 = 0 THEN 6 ELSE r.N % 6 + 1 END, 1, 1,"
                " '22', '04', '01', '000001', 'N' FROM %2 t CROSS JOIN %3 r WHERE r.N <= 10")
                .arg(dettagli, testata, n),
            QStringLiteral(
                "INSERT INTO %1 (Anno, NumRif, RigLiv, Livello1, Livello2, Qta, ValUnitario, ValTotale, LivGruppo1)"
                " SELECT r.Anno, r.NumRif, r.RigLiv, CASE l.N WHEN 1 THEN 'S' WHEN 2 THEN 'M' ELSE 'L' END,"
                " '~ç~', l.N, 1, l.N, 'TG' FROM %2 r CROSS JOIN %3 l"
                " WHERE l.N <= 3 AND CAST(SUBSTR(r.Articolo, 2) AS INTEGER) % 3 = 0")
                .arg(livelli, dettagli, n),
        };
    };
    // The master data, in the order it is run. '~ç~' fills a key column that a row leaves open,
    // with the shorter '~ç' for group and ledger and '~' for the kind. The remainders make the
    // cases overlap: A20 has quantity discounts from 2 and 4 pieces and, being divisible by 4,
    // also a discount row for each customer with an even account. Promotions exist only on list L0
    // and without a size, so sized articles such as A21 have a promotion row that a lookup by size
    // does not meet.
    QStringList istruzioni{
        QStringLiteral("INSERT INTO Monete (Moneta, NumDec, NumDecGest, Operatore) VALUES ('Euro', 2, 3, '/')"),
        QStringLiteral("INSERT INTO TabIva (Iva, Aliquota, TipoIva) VALUES ('22', 22, '1')"),
        QStringLiteral(
            "INSERT INTO FattDocumenti (FattDocumento, Segno, RegimeMargine, TabSconti) VALUES ('FT', '+', 'N', '1')"),
        QStringLiteral(
            "INSERT INTO FattDocumenti (FattDocumento, Segno, RegimeMargine, TabSconti) VALUES ('DDT', '+', 'N', '2')"),
        QStringLiteral("INSERT INTO PagTipi (PagTipo, TipoEffetto, AddBolli) VALUES ('BO', '0', 'N')"),
        QStringLiteral("INSERT INTO Pagamenti (Pagamento, PagTipo, NumScad) VALUES ('RD', 'BO', 1)"),
        QStringLiteral("INSERT INTO Listini (Listino, Ivato, Sconto, ScoSomSost) VALUES ('L0', 'N', NULL, '0')"),
        QStringLiteral("INSERT INTO Listini (Listino, Ivato, Sconto, ScoSomSost) VALUES ('L1', 'N', '5', 'S')"),
        QStringLiteral("INSERT INTO Listini (Listino, Ivato, Sconto, ScoSomSost) VALUES ('L2', 'S', '2', 'M')"),
        QStringLiteral(
            "INSERT INTO PianoConti (Gruppo, Mastro, Conto, Listino, Categoria, IndSped)"
            " SELECT '06', '01', CAST(N AS VARCHAR), 'L' || CAST(N % 3 AS VARCHAR), 'K' || CAST(N % 5 AS VARCHAR),"
            " 'S' || CAST(N AS VARCHAR) FROM %1 WHERE N <= 100")
            .arg(n),
        QStringLiteral(
            "INSERT INTO Articoli (Articolo, ArtGruppo, ArtSottoGru, LivGruppo1, FlagLivLis)"
            " SELECT 'A' || CAST(N AS VARCHAR), 'G' || CAST(N % 10 AS VARCHAR), 'S' || CAST(N % 4 AS VARCHAR),"
            " CASE WHEN N % 3 = 0 THEN 'TG' END, CASE WHEN N % 3 = 0 THEN 1 ELSE 0 END FROM %1 WHERE N <= 300")
            .arg(n),
        // Two list prices per article, list and size (the sizes S, M, L of the sized articles).
        QStringLiteral(
            "INSERT INTO ArtListini (Articolo, Listino, Livello1, Livello2, DataInizio, DataFine, Prezzo, PrezzoLire,"
            " Sconto, ScoSomSost) SELECT 'A' || CAST(a.N AS VARCHAR), 'L' || CAST(l.N - 1 AS VARCHAR),"
            " CASE WHEN a.N % 3 <> 0 THEN '~ç~' WHEN z.N = 1 THEN 'S' WHEN z.N = 2 THEN 'M' ELSE 'L' END, '~ç~',"
            " CASE WHEN p.N = 1 THEN %2 ELSE %3 END, %4, 10 + a.N % 50 + p.N, 20000,"
            " CASE WHEN a.N % 2 = 0 THEN '3' END, CASE WHEN a.N % 5 = 0 THEN 'L' ELSE 'S' END"
            " FROM %1 a CROSS JOIN %1 l CROSS JOIN %1 z CROSS JOIN %1 p"
            " WHERE a.N <= 300 AND l.N <= 3 AND p.N <= 2 AND (z.N = 1 OR (a.N % 3 = 0 AND z.N <= 3))")
            .arg(n, gen, mar, fine),
        QStringLiteral(
            "INSERT INTO ArtLisPromozioni (Articolo, Listino, Livello1, Livello2, DataInizioProm, DataFineProm,"
            " PrezzoProm, PrezzoLireProm, ScontoClie, MessProm, Descrizione)"
            " SELECT 'A' || CAST(N AS VARCHAR), 'L0', '~ç~', '~ç~', %2, %3, 5 + N % 10, 10000,"
            " CASE WHEN N % 2 = 0 THEN 'S' ELSE 'N' END, 'N', 'Promozione' FROM %1 WHERE N <= 300 AND N % 7 = 0")
            .arg(n, feb, dic),
        QStringLiteral(
            "INSERT INTO ScoQua (Articolo, Gruppo, Mastro, Conto, Categoria, ArtGruppo, ArtSottoGru, DaQuantita,"
            " Prezzo, PrezzoLire, Sconto, ScoTabSost, ScoCliSost)"
            " SELECT 'A' || CAST(a.N AS VARCHAR), '~ç', '~ç', '~ç~', '~ç~', '~ç~', '~ç~', q.N * 2, 0, 0,"
            " CAST(q.N * 2 AS VARCHAR), CASE WHEN a.N % 10 = 0 THEN 'S' ELSE 'N' END, 'N'"
            " FROM %1 a CROSS JOIN %1 q WHERE a.N <= 300 AND a.N % 5 = 0 AND q.N <= 2")
            .arg(n),
        QStringLiteral(
            "INSERT INTO ScoQua (Articolo, Gruppo, Mastro, Conto, Categoria, ArtGruppo, ArtSottoGru, DaQuantita,"
            " Prezzo, PrezzoLire, Sconto, ScoTabSost, ScoCliSost)"
            " SELECT '~ç~', '06', '01', CAST(c.N AS VARCHAR), '~ç~', 'G' || CAST(g.N - 1 AS VARCHAR), '~ç~', 3, 0, 0,"
            " '1', 'N', 'S' FROM %1 c CROSS JOIN %1 g WHERE c.N <= 100 AND c.N % 4 = 1 AND g.N <= 10")
            .arg(n),
        QStringLiteral(
            "INSERT INTO Sconti (Articolo, Gruppo, Mastro, Conto, Tipo, Categoria, ArtGruppo, ArtSottoGru, Prezzo,"
            " PrezzoLire, Sconto, SommaSost)"
            " SELECT 'A' || CAST(a.N AS VARCHAR), '06', '01', CAST(c.N AS VARCHAR), '3', '~ç~', '~ç~', '~ç~',"
            " CASE WHEN a.N % 11 = 0 THEN 9 ELSE 0 END, 0, '3', CASE WHEN a.N % 2 = 0 THEN 'C' ELSE 'N' END"
            " FROM %1 a CROSS JOIN %1 c WHERE a.N <= 300 AND a.N % 4 = 0 AND c.N <= 100 AND c.N % 2 = 0")
            .arg(n),
        QStringLiteral(
            "INSERT INTO Sconti (Articolo, Gruppo, Mastro, Conto, Tipo, Categoria, ArtGruppo, ArtSottoGru, Prezzo,"
            " PrezzoLire, Sconto, SommaSost)"
            " SELECT '~ç~', '~ç', '~ç', '~ç~', '~', 'K' || CAST(c.N - 1 AS VARCHAR), 'G' || CAST(g.N - 1 AS VARCHAR),"
            " '~ç~', 0, 0, '2', 'A' FROM %1 c CROSS JOIN %1 g WHERE c.N <= 5 AND g.N <= 10")
            .arg(n),
    };
    istruzioni += documentiDi(QStringLiteral("DdtTest"), QStringLiteral("DdtDett"), QStringLiteral("DdtLiv"),
                              QStringLiteral("DDT"), QString());
    istruzioni += documentiDi(QStringLiteral("FatTest"), QStringLiteral("FatDett"), QStringLiteral("FatLiv"),
                              QStringLiteral("FT"), QStringLiteral("N"));
    // Last in the list, since the statements before it still read the numbers.
    istruzioni += QStringLiteral("DROP TABLE %1").arg(n);
    // SQLite and PostgreSQL both undo table creation with a rollback, so when a statement of the
    // list fails the helper table goes along with the rows written so far.
    try {
        for (const QString& istruzione : istruzioni) db.Execute(conn, istruzione);
        db.CommitTrans(conn);
    } catch (...) {
        db.Rollback(conn);
        // Passes the same exception on, so the caller learns that there is no company to measure.
        throw;
    }
}
