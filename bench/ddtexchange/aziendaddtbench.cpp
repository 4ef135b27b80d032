/*
 * Fills the company tables of the DDT benchmark with plain INSERT statements run through
 * DbAzienda. Both public functions write a helper table of numbers, insert the masters in a
 * transaction, commit and drop the helper. The fuller one also inserts, in that same transaction,
 * the DDT headers, then the expenses and article rows derived from them, then the level rows
 * derived from the article rows. The order matters, since the later SELECTs read what earlier
 * statements wrote.
 */
#include "bench/ddtexchange/aziendaddtbench.h"

#include "bench/purge/fatturebench.h"
#include "platform/data/dbazienda.h"
#include "platform/util/utilcomuni.h"

#include <QDate>
#include <QStringList>

namespace {

// Helper table whose column N feeds the INSERT ... SELECT statements below. Both public functions
// create and drop it under this one name.
const QString kNumeri = QStringLiteral("BenchNumeriDdt");

void Anagrafiche(DbAzienda& db, const QString& conn)
{
    // Account codes are padded to six characters: N = 7 gives '00000' and '7', so 000007, while N
    // = 12 gives '0000' and '12', so 000012. The limit N <= 50 is needed because the table of
    // numbers may be longer.
    const QStringList istruzioni{
        QStringLiteral("INSERT INTO FattDocumenti (FattDocumento, Descrizione) VALUES ('BV', 'Bolla di vendita')"),
        QStringLiteral("INSERT INTO PianoConti (Gruppo, Mastro, Conto, Tipo, Descrizione) SELECT '06', '01',"
                       " CASE WHEN N < 10 THEN '00000' ELSE '0000' END || CAST(N AS VARCHAR(10)), '3', 'Cliente'"
                       " FROM %1 WHERE N <= 50")
            .arg(kNumeri),
        QStringLiteral(
            "INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione) VALUES ('08', '01', '000001', 'Ricavi')"),
        QStringLiteral("INSERT INTO TabIva (Iva, Aliquota, Descrizione) VALUES ('22', 22, 'Aliquota ordinaria')"),
        QStringLiteral("INSERT INTO Monete (Moneta, NumDec, NumDecGest, Operatore) VALUES ('Euro', 2, 2, '/')"),
        QStringLiteral("INSERT INTO Pagamenti (Pagamento, Descrizione) VALUES ('RD', 'Rimessa diretta')"),
        QStringLiteral("INSERT INTO Spese (Spesa, Descrizione) VALUES ('TR', 'Trasporto')"),
        QStringLiteral("INSERT INTO Spese (Spesa, Descrizione) VALUES ('IN', 'Incasso')"),
        QStringLiteral("INSERT INTO ArtUnitaMisura (ArtUM, Descrizione) VALUES ('PZ', 'Pezzi')"),
        QStringLiteral("INSERT INTO Articoli (Articolo, Descrizione, ArtUM, LivGruppo1, LivGruppo2)"
                       " SELECT 'ART' || CAST(N AS VARCHAR(10)), 'Maglia', 'PZ', 'TG', 'CO' FROM %1 WHERE N <= 50")
            .arg(kNumeri),
    };
    for (const QString& istruzione : istruzioni) db.Execute(conn, istruzione);
    // The level rows of the DDTs use S with ROSSO and XL with BLU, so these codes must stay in the
    // two groups for the import's lookups to find them.
    for (const char* livello : {"S", "M", "L", "XL"}) {
        db.Execute(
            conn,
            QStringLiteral("INSERT INTO LivComp (LivGruppo, Livello) VALUES ('TG', '%1')").arg(QLatin1String(livello)));
    }
    for (const char* livello : {"ROSSO", "BLU"}) {
        db.Execute(
            conn,
            QStringLiteral("INSERT INTO LivComp (LivGruppo, Livello) VALUES ('CO', '%1')").arg(QLatin1String(livello)));
    }
}

}  // namespace

void ScriviAnagraficheDdtBench(DbAzienda& db, const QString& conn)
{
    ScriviTabellaNumeri(db, conn, kNumeri, 50);
    db.BeginTrans(conn);
    Anagrafiche(db, conn);
    db.CommitTrans(conn);
    db.Execute(conn, QStringLiteral("DROP TABLE %1").arg(kNumeri));
}

void ScriviAziendaDdtBench(DbAzienda& db, const QString& conn, int anno, int numero)
{
    const Dialetto dialetto = db.DialettoConn(conn);
    const QString data = UtilComuni::ValoreSql(QDate(anno, 3, 15), TipoData, dialetto);
    const QString nota =
        UtilComuni::ValoreSql(QStringLiteral("Consegna al piano terra\r\nchiamare prima"), TipoTesto, dialetto);
    const QString a = QString::number(anno);
    // At least 50 even for a small company: with numero = 3 the customers and articles still need
    // N up to 50, while the headers stop at 3 by their own condition on N.
    ScriviTabellaNumeri(db, conn, kNumeri, qMax(numero, 50));
    db.BeginTrans(conn);
    Anagrafiche(db, conn);
    // Customers go round: N = 8 gives 000009, N = 9 gives 000010 and N = 50 starts again at
    // 000001. Articles shift with DDT and row, so row 1 of DDT 1 names ART3. Each modulo sign
    // needs the space after it, or arg() would read it with the 50 as a place marker. A row's
    // 42.25 is 2 times 21.125, split over two level rows of quantity 1.
    const QStringList istruzioni{
        QStringLiteral(
            "INSERT INTO DdtTest (Anno, NumRif, DataRif, FattDocumento, NumDoc, DataDoc, Stato, GruppoCli,"
            " MastroCli, ContoCli, Tipo, Moneta, Cambio, Pagamento, Nota, RagSoc, Colli, Peso, TotMerce, TotIva,"
            " TotDocum, TotImpon)"
            " SELECT %1, N, %2, 'BV', N, %2, 'S', '06', '01',"
            " CASE WHEN N % 50 < 9 THEN '00000' ELSE '0000' END || CAST(N % 50 + 1 AS VARCHAR(10)), '3',"
            " 'Euro', 1, 'RD', CASE WHEN N % 5 = 0 THEN %3 END, 'Cliente di prova', 10, 12.5, 420, 92.4,"
            " 512.4, 420 FROM %4 WHERE N <= %5")
            .arg(a, data, nota, kNumeri)
            .arg(numero),
        QStringLiteral("INSERT INTO DdtSpese (Anno, NumRif, Riga, Spesa, Iva, Importo) SELECT t.Anno, t.NumRif, n.N,"
                       " CASE WHEN n.N = 1 THEN 'TR' ELSE 'IN' END, '22', CASE WHEN n.N = 1 THEN 5.5 ELSE 2 END"
                       " FROM DdtTest t CROSS JOIN %1 n WHERE t.Anno = %2 AND n.N <= 2")
            .arg(kNumeri, a),
        QStringLiteral(
            "INSERT INTO DdtDett (Anno, NumRif, RigDet, RigLiv, TipoRiga, Articolo, Descrizione, UM, Qta, FatCon,"
            " Colli, ValUnitario, ValTotale, Iva, GruppoVen, MastroVen, ContoVen)"
            " SELECT t.Anno, t.NumRif, n.N, n.N, 'A', 'ART' || CAST((t.NumRif + n.N) % 50 + 1 AS VARCHAR(10)),"
            " 'Maglia di cotone', 'PZ', 2, 1, 1, 21.125, 42.25, '22', '08', '01', '000001'"
            " FROM DdtTest t CROSS JOIN %1 n WHERE t.Anno = %2 AND n.N <= 10")
            .arg(kNumeri, a),
        QStringLiteral("INSERT INTO DdtLiv (Anno, NumRif, RigLiv, Livello1, Livello2, Qta, ValUnitario, ValTotale)"
                       " SELECT Anno, NumRif, RigLiv, 'S', 'ROSSO', 1, 21.125, 21.125 FROM DdtDett WHERE Anno = %1")
            .arg(a),
        QStringLiteral("INSERT INTO DdtLiv (Anno, NumRif, RigLiv, Livello1, Livello2, Qta, ValUnitario, ValTotale)"
                       " SELECT Anno, NumRif, RigLiv, 'XL', 'BLU', 1, 21.125, 21.125 FROM DdtDett WHERE Anno = %1")
            .arg(a),
    };
    for (const QString& istruzione : istruzioni) db.Execute(conn, istruzione);
    db.CommitTrans(conn);
    db.Execute(conn, QStringLiteral("DROP TABLE %1").arg(kNumeri));
}
