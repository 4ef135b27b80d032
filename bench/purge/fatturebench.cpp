/*
 * Makes benchmark invoices inside the database, with few statements whatever their number.
 * ScriviTabellaNumeri builds a table of consecutive numbers, ScriviConNumeri wraps a list of
 * statements between its creation and its removal, and ScriviFattureBench supplies the list for
 * the invoices. The DDT and received invoice generators use the same wrapper with their own lists.
 * Headers take their number from the table, and child rows come from joining headers or detail
 * rows with its first few numbers.
 */
#include "bench/purge/fatturebench.h"

#include "platform/data/dbazienda.h"
#include "platform/util/utilcomuni.h"

#include <QDate>
#include <QStringList>

namespace {

const QString kNumeri = QStringLiteral("BenchNumeri");

}  // namespace

// The table must not exist yet, since it is created without a check.
void ScriviTabellaNumeri(DbAzienda& db, const QString& conn, const QString& tabella, int numero)
{
    db.Execute(conn, QStringLiteral("CREATE TABLE %1 (N INTEGER NOT NULL PRIMARY KEY)").arg(tabella));
    db.Execute(conn, QStringLiteral("INSERT INTO %1 (N) VALUES (1)").arg(tabella));
    // Each pass copies the whole table shifted by its size, so the numbers stay consecutive and
    // unique. For `numero` 10 the table grows from 1 to 2, 4, 8 and 16 rows in four passes.
    for (int presenti = 1; presenti < numero; presenti *= 2)
        db.Execute(conn, QStringLiteral("INSERT INTO %1 (N) SELECT N + %2 FROM %1").arg(tabella).arg(presenti));
    // The last doubling may overshoot: of the 16 rows made for 10, those from 11 to 16 go.
    db.Execute(conn, QStringLiteral("DELETE FROM %1 WHERE N > %2").arg(tabella).arg(numero));
}

void ScriviConNumeri(DbAzienda& db, const QString& conn, const QString& tabella, int numero,
                     const QStringList& istruzioni)
{
    // The generators join with numbers up to 10 for the rows of a document, so a smaller `numero`
    // must not shorten the table.
    ScriviTabellaNumeri(db, conn, tabella, qMax(numero, 10));
    // The statements run in list order and see the rows of those before them, so a list must put
    // parents ahead of the rows selected from them.
    db.BeginTrans(conn);
    for (const QString& istruzione : istruzioni) db.Execute(conn, istruzione);
    db.CommitTrans(conn);
    db.Execute(conn, QStringLiteral("DROP TABLE %1").arg(tabella));
}

// The year must have no invoices yet: the child rows are selected by year alone, so earlier
// headers would get them as well.
void ScriviFattureBench(DbAzienda& db, const QString& conn, int anno, int numero)
{
    const Dialetto dialetto = db.DialettoConn(conn);
    const QString data = UtilComuni::ValoreSql(QDate(anno, 6, 30), TipoData, dialetto);
    const QString scadenza = UtilComuni::ValoreSql(QDate(anno, 7, 31), TipoData, dialetto);
    const QString a = QString::number(anno);
    // State and prefix depend on N separately: invoice 9 is "B" and posted, 10 is "A" and only
    // printed, 30 is "B" and only printed. FatAccum ties rows 1 and 2 of invoice N to the same
    // rows of DDT N of that year, the keys ScriviDdtBench gives when called with the same year and
    // `numero`.
    const QStringList istruzioni{
        QStringLiteral("INSERT INTO FatTest (Anno, NumRif, DataRif, FattDocumento, PreDoc, NumDoc, DataDoc, Stato)"
                       " SELECT %1, N, %2, 'FV', CASE WHEN N % 3 = 0 THEN 'B' ELSE 'A' END, N, %2,"
                       " CASE WHEN N % 10 = 0 THEN 'S' ELSE 'C' END FROM %3 WHERE N <= %4")
            .arg(a, data, kNumeri)
            .arg(numero),
        QStringLiteral(
            "INSERT INTO FatDett (Anno, NumRif, RigDet, RigLiv, TipoRiga, Articolo, Descrizione, Qta, ValUnitario,"
            " ValTotale) SELECT t.Anno, t.NumRif, n.N, n.N, 'A', 'ART', 'Articolo di prova', 2, 10.5, 21"
            " FROM FatTest t CROSS JOIN %1 n WHERE t.Anno = %2 AND n.N <= 10")
            .arg(kNumeri, a),
        QStringLiteral("INSERT INTO FatLiv (Anno, NumRif, RigLiv, Livello1, Livello2, Qta, ValTotale)"
                       " SELECT Anno, NumRif, RigLiv, '~ç~', '~ç~', 1, 10.5 FROM FatDett WHERE Anno = %1")
            .arg(a),
        QStringLiteral(
            "INSERT INTO FatLiv (Anno, NumRif, RigLiv, Livello1, Livello2, Qta, ValTotale)"
            " SELECT Anno, NumRif, RigLiv, 'XL', 'ROSSO', 1, 10.5 FROM FatDett WHERE Anno = %1 AND RigLiv % 2 = 1")
            .arg(a),
        QStringLiteral("INSERT INTO FatMatr (Anno, NumRif, RigLiv, Matricola) SELECT d.Anno, d.NumRif, d.RigLiv,"
                       " CASE WHEN n.N = 1 THEN 'SN-A' ELSE 'SN-B' END FROM FatDett d CROSS JOIN %1 n"
                       " WHERE d.Anno = %2 AND d.RigLiv <= 2 AND n.N <= 2")
            .arg(kNumeri, a),
        QStringLiteral(
            "INSERT INTO FatDetFe (Anno, NumRif, RigLiv) SELECT Anno, NumRif, RigLiv FROM FatDett WHERE Anno = %1")
            .arg(a),
        QStringLiteral("INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Importo) SELECT t.Anno, t.NumRif, n.N,"
                       " CASE WHEN n.N = 1 THEN 'TRA' ELSE 'INC' END, 5 FROM FatTest t CROSS JOIN %1 n"
                       " WHERE t.Anno = %2 AND n.N <= 2")
            .arg(kNumeri, a),
        QStringLiteral(
            "INSERT INTO FatScadenze (Anno, NumRif, Rata, DataScad, Importo) SELECT t.Anno, t.NumRif, n.N, %1, 70"
            " FROM FatTest t CROSS JOIN %2 n WHERE t.Anno = %3 AND n.N <= 3")
            .arg(scadenza, kNumeri, a),
        QStringLiteral("INSERT INTO FatTestFe (Anno, NumRif, FENumeroBollo) SELECT Anno, NumRif, 'NO' FROM FatTest "
                       "WHERE Anno = %1")
            .arg(a),
        QStringLiteral("INSERT INTO FatAccum (FatAnno, FatNumRif, FatRigDet, DdtAnno, DdtNumRif, DdtRigDet)"
                       " SELECT t.Anno, t.NumRif, n.N, t.Anno, t.NumRif, n.N FROM FatTest t CROSS JOIN %1 n"
                       " WHERE t.Anno = %2 AND n.N <= 2")
            .arg(kNumeri, a),
    };
    ScriviConNumeri(db, conn, kNumeri, numero, istruzioni);
}
