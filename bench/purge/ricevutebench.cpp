/*
 * Writes received e-invoices for one year, 15 rows each: a header and 14 child rows. The headers
 * are inserted first because the child statements select from them by year, so the year must start
 * without any.
 */
#include "bench/purge/ricevutebench.h"

#include "bench/purge/fatturebench.h"
#include "platform/data/dbazienda.h"
#include "platform/util/utilcomuni.h"

#include <QDate>
#include <QStringList>

void ScriviRicevuteBench(DbAzienda& db, const QString& conn, int anno, int numero)
{
    const QString numeri = QStringLiteral("BenchNumeriRicevute");
    const QString data = UtilComuni::ValoreSql(QDate(anno, 4, 30), TipoData, db.DialettoConn(conn));
    const QString a = QString::number(anno);
    QStringList istruzioni{
        QStringLiteral("INSERT INTO FatXmlTest (XmlAnno, XmlNumRif, Stampato, Contabilizzato, DGD_TipoDocumento,"
                       " DataRicSdi) SELECT %1, N, 'S', 'S', 'TD01', %2 FROM %3 WHERE N <= %4")
            .arg(a, data, numeri)
            .arg(numero),
    };
    // The number beside each table is its rows per invoice, numbered from 1 in Riga; 1 + 10 + 2 +
    // 1 makes the 14. It must not pass 10, the length ScriviConNumeri guarantees for the table of
    // numbers.
    for (const auto& [tabella, righe] :
         {std::pair{"FatXmlDatiGen", 1}, {"FatXmlDett", 10}, {"FatXmlIva", 2}, {"FatXmlPag", 1}}) {
        istruzioni.append(QStringLiteral("INSERT INTO %1 (XmlAnno, XmlNumRif, Riga) SELECT t.XmlAnno, t.XmlNumRif, n.N"
                                         " FROM FatXmlTest t CROSS JOIN %2 n WHERE t.XmlAnno = %3 AND n.N <= %4")
                              .arg(QLatin1String(tabella), numeri, a)
                              .arg(righe));
    }
    ScriviConNumeri(db, conn, numeri, numero, istruzioni);
}
