/*
 * Moves registrations from the transit tables into the ledger. Trasferisci copies header, rows and
 * VAT rows under a new number and adds the rows to the account totals in PdcProg; Scadenze writes
 * the instalments of a payment. CancellaRighe and CancellaTestate then empty the transit tables,
 * and have to come after Trasferisci, which reads its data from there. The column lists of the
 * copies are fixed when the object is built, from the tables as they are then.
 */
#include "bench/posting/trasferimentofatturasql.h"

#include "bench/ledger/trasferimentosql.h"
#include "platform/util/errore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace {

// "INSERT INTO <destinazione> (columns) SELECT columns FROM <origine> WHERE
// Anno = ? AND NumReg = ?" over the columns the two tables share, the new
// number bound in the place of NumReg, before the key.
QString CopiaRegistrazione(const QSqlDatabase& db, const char* destinazione, const char* origine)
{
    const QSqlRecord proprie = db.record(QLatin1String(destinazione));
    const QSqlRecord sorgente = db.record(QLatin1String(origine));
    QStringList colonne, valori;
    for (int i = 0; i < sorgente.count(); ++i) {
        const QString nome = sorgente.fieldName(i);
        // A column that the destination lacks is skipped, and one that only the destination has is
        // left to its default.
        if (!proprie.contains(nome)) continue;
        colonne << nome;
        // The new number takes the place of the transit one. The cast gives the placeholder a
        // type, which a bare one in a select list has no column to take from.
        valori << (nome.compare(u"NumReg", Qt::CaseInsensitive) == 0 ? QStringLiteral("CAST(? AS INTEGER)") : nome);
    }
    // A table that the database does not know gives an empty record, so a missing table ends here
    // too.
    if (colonne.isEmpty())
        throw ErroreRuntime(0, QStringLiteral("Nessuna colonna da copiare da %1 a %2")
                                   .arg(QLatin1String(origine), QLatin1String(destinazione)));
    return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE Anno = ? AND NumReg = ?")
        .arg(QLatin1String(destinazione), colonne.join(u','), valori.join(u','), QLatin1String(origine));
}

}  // namespace

// Ledger numbers run over the whole of MovPnTes, not by year as in transit. The PdcProg statement
// sums the registration by account, then inserts or adds: debits of 122.00 on an account at
// 1000.00 bring ProgrDare to 1122.00. Any DareAvere other than 'D' counts as credit. An existing
// SaldoIniziale is left alone, and UltAgg moves only forward.
TrasferimentoFatturaSql::TrasferimentoFatturaSql(QSqlDatabase& db, DbAzienda& azienda, const QString& conn)
    : m_db(db),
      m_termini(LeggiTerminiSql(azienda, conn)),
      m_numero(db, QStringLiteral("SELECT COALESCE(MAX(NumReg), 0) + 1 FROM MovPnTes")),
      m_testata(db, CopiaRegistrazione(db, "MovPnTes", "MovPnTesFatt")),
      m_righe(db, CopiaRegistrazione(db, "MovPnDett", "MovPnDettFatt")),
      m_iva(db, CopiaRegistrazione(db, "MovPnIva", "MovPnIvaFatt")),
      m_progressivi(
          db, QStringLiteral(
                  "INSERT INTO PdcProg (Anno, PartTipo, CoPartGruppo, CoPartMastro, CoPartConto, SaldoIniziale, "
                  "ProgrDare, ProgrAvere, UltAgg) SELECT d.Anno, d.TipoPartita, d.GruppoPartita, d.MastroPartita, "
                  "d.ContoPartita, 0, ROUND(SUM(CASE WHEN d.DareAvere = 'D' THEN d.Importo ELSE 0 END), 2), "
                  "ROUND(SUM(CASE WHEN d.DareAvere = 'D' THEN 0 ELSE d.Importo END), 2), MAX(t.DataReg) "
                  "FROM MovPnDettFatt d JOIN MovPnTesFatt t ON t.Anno = d.Anno AND t.NumReg = d.NumReg "
                  "WHERE d.Anno = ? AND d.NumReg = ? "
                  "GROUP BY d.Anno, d.TipoPartita, d.GruppoPartita, d.MastroPartita, d.ContoPartita "
                  "ON CONFLICT (Anno, PartTipo, CoPartGruppo, CoPartMastro, CoPartConto) DO UPDATE SET "
                  "ProgrDare = ROUND(COALESCE(PdcProg.ProgrDare, 0) + excluded.ProgrDare, 2), "
                  "ProgrAvere = ROUND(COALESCE(PdcProg.ProgrAvere, 0) + excluded.ProgrAvere, 2), "
                  "UltAgg = CASE WHEN PdcProg.UltAgg IS NULL OR PdcProg.UltAgg < excluded.UltAgg "
                  "THEN excluded.UltAgg ELSE PdcProg.UltAgg END")),
      m_cancellaRighe(db, QStringLiteral("DELETE FROM MovPnDettFatt WHERE Anno = ? AND NumReg = ?")),
      m_cancellaIva(db, QStringLiteral("DELETE FROM MovPnIvaFatt WHERE Anno = ? AND NumReg = ?")),
      m_cancellaTestate(db, QStringLiteral("DELETE FROM MovPnTesFatt WHERE Anno = ? AND NumReg BETWEEN ? AND ?"))
{
}

long TrasferimentoFatturaSql::ProssimoNumero()
{
    QSqlQuery& q = m_numero.Esegui({});
    const long numero = q.next() ? static_cast<long>(q.value(0).toLongLong()) : 1;
    q.finish();
    return numero;
}

void TrasferimentoFatturaSql::Trasferisci(int anno, long numRegTransito, long numReg)
{
    // The new number comes first because its placeholder stands in the select list, ahead of the
    // WHERE: moving transit 7 to 1500 binds 1500, the year, 7.
    const QVariantList valori{static_cast<qlonglong>(numReg), anno, static_cast<qlonglong>(numRegTransito)};
    m_testata.Esegui(valori);
    m_righe.Esegui(valori);
    m_iva.Esegui(valori);
    // The totals are summed from the transit rows, so this needs them still in place. It adds each
    // time it runs: transferring a registration twice would count it twice.
    m_progressivi.Esegui({anno, static_cast<qlonglong>(numRegTransito)});
}

void TrasferimentoFatturaSql::Scadenze(int anno, long numRegTransito, long numReg, const QString& pagamento,
                                       const QDate& dataDoc, qint64 totale, const MesiEsclusiSql& esclusi)
{
    // The code is put in upper case for the lookup. An unknown one throws before any instalment is
    // written.
    const auto termini = m_termini.constFind(pagamento.toUpper());
    if (termini == m_termini.constEnd())
        throw ErroreRuntime(0, QStringLiteral("Pagamento %1 sconosciuto all'SQL piano").arg(pagamento));
    const QList<RataSql> rate = RateSql(*termini, dataDoc, double(totale) / 100, esclusi);
    // Instalments are numbered from 1 while the list starts at 0. An empty list writes nothing.
    for (int rata = 1; rata <= rate.size(); ++rata) {
        const QString sql = ScadenzaSql(anno, numRegTransito, numReg, rata, rate[rata - 1], *termini);
        // ScadenzaSql returns the complete statement with its values in the text, so there is
        // nothing to bind and each instalment runs on a query of its own.
        QSqlQuery q(m_db);
        if (!q.exec(sql))
            throw ErroreRuntime(0, QStringLiteral("Istruzione non riuscita: %1: %2").arg(q.lastError().text(), sql));
    }
}

void TrasferimentoFatturaSql::CancellaRighe(int anno, long numRegTransito)
{
    // The header stays behind, and with it the number: ScritturaTransitoSql looks for the highest
    // one among the headers.
    const QVariantList chiave{anno, static_cast<qlonglong>(numRegTransito)};
    m_cancellaRighe.Esegui(chiave);
    m_cancellaIva.Esegui(chiave);
}

void TrasferimentoFatturaSql::CancellaTestate(int anno, long da, long a)
{
    // Both ends are included, so equal bounds delete a single header; `da` above `a` deletes none.
    m_cancellaTestate.Esegui({anno, static_cast<qlonglong>(da), static_cast<qlonglong>(a)});
}
