/*
 * Fills one year of a company with DDTs through six INSERT ... SELECT statements, run in order by
 * ScriviConNumeri over a temporary table of numbers. The headers come first, and the later
 * statements read them, or the detail rows made from them, back by year. The year must therefore
 * hold no DDTs beforehand, or those would get rows too.
 */
#include "bench/purge/ddtbench.h"

#include "bench/purge/fatturebench.h"
#include "platform/data/dbazienda.h"
#include "platform/util/utilcomuni.h"

#include <QDate>
#include <QStringList>

void ScriviDdtBench(DbAzienda& db, const QString& conn, int anno, int numero)
{
    const QString numeri = QStringLiteral("BenchNumeriDdt");
    const QString data = UtilComuni::ValoreSql(QDate(anno, 5, 31), TipoData, db.DialettoConn(conn));
    const QString a = QString::number(anno);
    // The level rows are ten plus five, the second statement taking only the odd RigLiv 1, 3, 5, 7
    // and 9. The header statement stops at `numero` because the table of numbers may be longer: 4
    // DDTs still come with 10 numbers. The blank in "N % 10" matters, as QString::arg would read
    // "%10" as a place marker.
    const QStringList istruzioni{
        QStringLiteral("INSERT INTO DdtTest (Anno, NumRif, DataRif, FattDocumento, PreDoc, NumDoc, DataDoc, Stato)"
                       " SELECT %1, N, %2, 'DT', 'A', N, %2, CASE WHEN N % 10 = 0 THEN 'S' ELSE 'E' END"
                       " FROM %3 WHERE N <= %4")
            .arg(a, data, numeri)
            .arg(numero),
        QStringLiteral(
            "INSERT INTO DdtDett (Anno, NumRif, RigDet, RigLiv, TipoRiga, Articolo, Descrizione, Qta, ValUnitario,"
            " ValTotale) SELECT t.Anno, t.NumRif, n.N, n.N, 'A', 'ART', 'Articolo d''esempio', 2, 10.5, 21"
            " FROM DdtTest t CROSS JOIN %1 n WHERE t.Anno = %2 AND n.N <= 10")
            .arg(numeri, a),
        QStringLiteral("INSERT INTO DdtLiv (Anno, NumRif, RigLiv, Livello1, Livello2, Qta, ValTotale)"
                       " SELECT Anno, NumRif, RigLiv, '~ç~', '~ç~', 1, 10.5 FROM DdtDett WHERE Anno = %1")
            .arg(a),
        QStringLiteral(
            "INSERT INTO DdtLiv (Anno, NumRif, RigLiv, Livello1, Livello2, Qta, ValTotale)"
            " SELECT Anno, NumRif, RigLiv, 'XL', 'ROSSO', 1, 10.5 FROM DdtDett WHERE Anno = %1 AND RigLiv % 2 = 1")
            .arg(a),
        QStringLiteral("INSERT INTO DdtMatr (Anno, NumRif, RigLiv, Matricola) SELECT d.Anno, d.NumRif, d.RigLiv,"
                       " CASE WHEN n.N = 1 THEN 'SN-A' ELSE 'SN-B' END FROM DdtDett d CROSS JOIN %1 n"
                       " WHERE d.Anno = %2 AND d.RigLiv <= 2 AND n.N <= 2")
            .arg(numeri, a),
        QStringLiteral("INSERT INTO DdtSpese (Anno, NumRif, Riga, Spesa, Importo) SELECT t.Anno, t.NumRif, n.N,"
                       " CASE WHEN n.N = 1 THEN 'TRA' ELSE 'IMB' END, 5 FROM DdtTest t CROSS JOIN %1 n"
                       " WHERE t.Anno = %2 AND n.N <= 2")
            .arg(numeri, a),
    };
    ScriviConNumeri(db, conn, numeri, numero, istruzioni);
}
