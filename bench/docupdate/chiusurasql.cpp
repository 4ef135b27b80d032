/*
 * Closes a run of invoices with plain SQL, one at a time: it reads the header, works out the
 * totals, writes them back, may add a payment charge and total again, then deletes the lock and
 * worklist rows. The statements pass through Esegui, which keeps them in one static cache shared
 * with Valore and FinisciLetture. The reference Esegui returns is the cached statement itself, so
 * running the same text again replaces the rows an earlier caller was reading. FinisciLetture
 * therefore comes last in each turn, after the last Valore.
 */
#include "bench/docupdate/chiusurasql.h"

#include "platform/util/utilcomuni.h"

#include <QHash>
#include <QSqlError>
#include <QSqlRecord>
#include <cstdio>
#include <map>
#include <unordered_map>

namespace {

// The statements prepared on the current connection, by their text, and the
// column positions read from each, by name. A map keeps each statement where
// it is while others are added, so that a statement in hand stays valid.
struct Preparate {
    QString connessione;
    std::map<QString, QSqlQuery> istruzioni;
    // Keyed by the addresses of the statement and of the column name, not by their text. This
    // relies on names being string literals, which stay put for the whole run; the same name at
    // another address only costs one more lookup.
    std::unordered_map<const QSqlQuery*, QHash<const char*, int>> colonne;
};

Preparate& Cache()
{
    static Preparate preparate;
    return preparate;
}

}  // namespace

QSqlQuery& Esegui(QSqlDatabase sql, const QString& testo, const QVariantList& valori)
{
    Preparate& preparate = Cache();
    // Statements belong to the connection they were prepared on, so a change of connection name
    // drops them all. The positions go too, because a new statement may land at the address of an
    // old one and would inherit its columns. References handed out before the change are no longer
    // valid.
    if (preparate.connessione != sql.connectionName()) {
        preparate.colonne.clear();
        preparate.istruzioni.clear();
        preparate.connessione = sql.connectionName();
    }
    auto trovata = preparate.istruzioni.find(testo);
    if (trovata == preparate.istruzioni.end()) {
        trovata = preparate.istruzioni.emplace(testo, QSqlQuery(sql)).first;
        // Set before the statement is prepared and run; its rows can then be read only once and in
        // order.
        trovata->second.setForwardOnly(true);
        trovata->second.prepare(testo);
    }
    QSqlQuery& q = trovata->second;
    // Values go by position. The list must cover every placeholder, since a reused statement still
    // carries what its last run bound.
    for (int i = 0; i < valori.size(); ++i) q.bindValue(i, valori[i]);
    // A failure does not stop the caller: it gets the statement back without rows, and next() on
    // it returns false.
    if (!q.exec()) std::fprintf(stderr, "%s: %s\n", qPrintable(testo), qPrintable(q.lastError().text()));
    return q;
}

void FinisciLetture()
{
    for (auto& [testo, q] : Cache().istruzioni) q.finish();
}

// `q` must be the reference Esegui returned, not a copy, since the positions are kept under its
// address.
QVariant Valore(const QSqlQuery& q, const char* colonna)
{
    QHash<const char*, int>& posizioni = Cache().colonne[&q];
    auto trovata = posizioni.find(colonna);
    // indexOf takes the first column of that name, which matters where a join selects two whole
    // tables: in "FatDett.*, TabIva.*" the name Iva means the row's own code, present even when
    // the join found no match. A name not found is kept as -1, and value() then gives an invalid
    // QVariant.
    if (trovata == posizioni.end())
        trovata = posizioni.insert(colonna, q.record().indexOf(QString::fromLatin1(colonna)));
    return q.value(*trovata);
}

namespace {

// The totals of an invoice as its footer gives them, from its rows and its
// expenses: the taxable amount of each VAT code, its VAT rounded to the
// currency's decimals, the exempt codes apart. The generated invoices hold
// goods rows and fixed charges only: no discount, gift, withholding, stamp or
// charge spread over the goods.
struct TotaliFattura {
    // Goods and expenses include the exempt amounts, so merce + spese equals imponibile + esente:
    // the same net total split by origin and by tax treatment.
    double merce = 0;
    double spese = 0;
    double imponibile = 0;
    double esente = 0;
    double iva = 0;
    double Documento() const { return imponibile + iva + esente; }
};

// A VAT code of the invoice: what it taxes, at which rate, and whether it is exempt.
struct CodiceIva {
    double imponibile = 0;
    double aliquota = 0;
    bool esente = false;
};

double Arrotonda(double valore, int decimali)
{
    return UtilComuni::ArrotondaValore(valore, QStringLiteral("A"), 1, -decimali);
}

// Gathers the amounts by VAT code from the goods and then the expenses, and works out the VAT only
// once all are in. It reads the tables as they stand, so ChiusuraSql can call it again after
// changing FatSpese.
TotaliFattura Totali(QSqlDatabase sql, int anno, int numero, int decimali)
{
    std::map<QString, CodiceIva> codici;
    // Codes are grouped in upper case, so "a1" and "A1" share one total. Where the join found no
    // TabIva row the rate is 0 and the type empty: the amount counts as taxable with no VAT, not
    // as exempt.
    const auto tassa = [&](const QSqlQuery& q, double importo) {
        // A code met again keeps the attributes it was first met with.
        const auto [codice, nuovo] = codici.try_emplace(Valore(q, "Iva").toString().toUpper());
        if (nuovo) {
            const QString tipo = Valore(q, "TipoIva").toString();
            codice->second.aliquota = Valore(q, "Aliquota").toDouble();
            codice->second.esente = tipo == u"2" || tipo == u"3" || tipo == u"4" || tipo == u"5";
        }
        codice->second.imponibile += importo;
    };
    TotaliFattura t;
    QSqlQuery& righe = Esegui(sql,
                              "SELECT FatDett.*, TabIva.* FROM FatDett LEFT JOIN TabIva ON FatDett.Iva = TabIva.Iva "
                              "WHERE FatDett.Anno = ? AND FatDett.NumRif = ?",
                              {anno, numero});
    while (righe.next()) {
        const double valore = Valore(righe, "ValTotale").toDouble();
        t.merce += valore;
        tassa(righe, valore);
    }
    QSqlQuery& spese = Esegui(sql,
                              "SELECT FatSpese.*, Spese.TipoAddebito, TabIva.Aliquota, TabIva.TipoIva FROM FatSpese "
                              "LEFT JOIN Spese ON FatSpese.Spesa = Spese.Spesa LEFT JOIN TabIva ON FatSpese.Iva = "
                              "TabIva.Iva WHERE FatSpese.Anno = ? AND FatSpese.NumRif = ?",
                              {anno, numero});
    while (spese.next()) {
        // Expenses are rounded one by one before they are added, while goods rows are added as
        // stored.
        const double importo = Arrotonda(Valore(spese, "Importo").toDouble(), decimali);
        t.spese += importo;
        tassa(spese, importo);
    }
    for (const auto& [nome, codice] : codici) {
        if (codice.esente) {
            t.esente += codice.imponibile;
            continue;
        }
        t.imponibile += codice.imponibile;
        // VAT is rounded once for each code, on the sum: two rows of 10.02 at 22% make 20.04 and
        // 4.4088 to round, not 2.2044 rounded twice.
        t.iva += Arrotonda(codice.imponibile * codice.aliquota / 100, decimali);
    }
    return t;
}

// The totals written in the invoice's header, with `pagamento` its payment when given.
void ScriviTotali(QSqlDatabase sql, int anno, int numero, const TotaliFattura& t, const QString& pagamento = {})
{
    const QVariantList valori{t.merce, t.spese, t.iva, t.Documento(), t.imponibile};
    // Null, not empty, means that no payment was given, and leaves the column as it is.
    if (pagamento.isNull()) {
        Esegui(sql,
               "UPDATE FatTest SET TotMerce = ?, TotSpese = ?, TotIva = ?, TotDocum = ?, TotImpon = ?, ImponRitAcc = 0 "
               "WHERE Anno = ? AND NumRif = ?",
               valori + QVariantList{anno, numero});
        return;
    }
    Esegui(sql,
           "UPDATE FatTest SET TotMerce = ?, TotSpese = ?, TotIva = ?, TotDocum = ?, TotImpon = ?, ImponRitAcc = 0, "
           "Pagamento = ? WHERE Anno = ? AND NumRif = ?",
           valori + QVariantList{pagamento, anno, numero});
}

}  // namespace

// The phase update runs outside the two transactions opened here. The first writes the totals, the
// second deletes the lock and worklist rows, so these go only after the totals are committed.
void ChiusuraSql(QSqlDatabase sql, int anno, int fatture, bool fasce, const QString& utente, const QString& programma)
{
    for (int f = 1; f <= fatture; ++f) {
        Esegui(sql, "SELECT * FROM LockGest WHERE Tipo = 'F' AND Anno = ? AND NumReg = ?", {anno, f});
        Esegui(sql, "UPDATE LockGest SET Stato = '2' WHERE Tipo = 'F' AND Anno = ? AND NumReg = ?", {anno, f});
        // `testa` stays on its row for the whole turn, as no other call uses this text; the
        // customer's account is still read from it further down.
        QSqlQuery& testa = Esegui(sql,
                                  "SELECT FatTest.*, Monete.* FROM FatTest LEFT JOIN Monete ON Monete.Moneta = "
                                  "FatTest.Moneta WHERE FatTest.Anno = ? AND FatTest.NumRif = ?",
                                  {anno, f});
        testa.next();
        // Null is tested, not the number, so that a currency with 0 decimals keeps them; 2 is for
        // a currency not found or without NumDec.
        const int decimali = Valore(testa, "NumDec").isNull() ? 2 : Valore(testa, "NumDec").toInt();
        Esegui(sql, "SELECT Segno FROM FattDocumenti WHERE FattDocumento = ?", {Valore(testa, "FattDocumento")});
        const TotaliFattura totali = Totali(sql, anno, f, decimali);
        if (!fasce) {
            sql.transaction();
            ScriviTotali(sql, anno, f, totali);
            sql.commit();
            sql.transaction();
            Esegui(sql, "DELETE FROM LockGest WHERE Tipo = 'F' AND Anno = ? AND NumReg = ?", {anno, f});
            Esegui(sql, "DELETE FROM DocDaElab WHERE Utente = ? AND Programma = ? AND Anno = ? AND NumReg = ?",
                   {utente, programma, anno, f});
            sql.commit();
            FinisciLetture();
            continue;
        }
        // The band with the highest start not above the total, rounded to a whole number first.
        // With bands from 0, 500 and 1000, a total of 750.40 takes the one from 500, while 999.50
        // becomes 1000 and takes the last.
        QSqlQuery& fascia = Esegui(sql,
                                   "SELECT * FROM \"0Kes_TabCliPag\" WHERE Gruppo = ? AND Mastro = ? AND Conto = ? AND "
                                   "ImportoDa <= ? ORDER BY ImportoDa DESC LIMIT 1",
                                   {Valore(testa, "GruppoCli"), Valore(testa, "MastroCli"), Valore(testa, "ContoCli"),
                                    qRound(totali.Documento())});
        // With no band the string stays null: ScriviTotali leaves the payment alone, and the
        // search in Pagamenti below matches no row, so no charge is added.
        const QString pagamento = fascia.next() ? Valore(fascia, "Pagamento").toString() : QString();
        sql.transaction();
        ScriviTotali(sql, anno, f, totali, pagamento);
        QSqlQuery& conto = Esegui(sql, "SELECT SpeseBan FROM PianoConti WHERE Gruppo = ? AND Mastro = ? AND Conto = ?",
                                  {Valore(testa, "GruppoCli"), Valore(testa, "MastroCli"), Valore(testa, "ContoCli")});
        conto.next();
        QSqlQuery& pag = Esegui(sql,
                                "SELECT Pagamenti.*, Spese.* FROM Pagamenti LEFT JOIN Spese ON Pagamenti.Spesa = "
                                "Spese.Spesa WHERE Pagamento = ?",
                                {pagamento});
        if (pag.next() && !Valore(pag, "Spesa").toString().isEmpty()) {
            QSqlQuery& esiste =
                Esegui(sql, "SELECT * FROM FatSpese WHERE Anno = ? AND NumRif = ? AND Spesa = ? LIMIT 1",
                       {anno, f, Valore(pag, "Spesa")});
            // An Importo of 3.50 with a NumScad of 3 makes a charge of 10.50.
            const double importo = Valore(pag, "Importo").toDouble() * Valore(pag, "NumScad").toInt();
            // A charge already on the invoice gets the new amount in its own row, so closing the
            // invoice again does not add a second one.
            if (esiste.next()) {
                Esegui(sql, "UPDATE FatSpese SET Importo = ? WHERE Anno = ? AND NumRif = ? AND Riga = ?",
                       {importo, anno, f, Valore(esiste, "Riga")});
            } else {
                QSqlQuery& ultima = Esegui(sql,
                                           "SELECT Riga FROM FatSpese WHERE Anno = ? AND NumRif = ? ORDER BY Riga DESC "
                                           "LIMIT 1",
                                           {anno, f});
                // One past the highest row number, or 1 when there are no expenses: rows 1, 2 and
                // 4 give 5.
                const int riga = ultima.next() ? ultima.value(0).toInt() + 1 : 1;
                Esegui(sql,
                       "INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, SoggRitAcc, Iva, Percentuale, Importo, "
                       "ImportoMax, ImportoMin) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       {anno, f, riga, Valore(pag, "Spesa"), Valore(pag, "SoggRitAcc"), Valore(pag, "Iva"),
                        Valore(pag, "Percentuale"), importo, Valore(pag, "ImportoMax"), Valore(pag, "ImportoMin")});
            }
            // The footer again, the charge among the expenses.
            ScriviTotali(sql, anno, f, Totali(sql, anno, f, decimali));
        }
        // Payment, charge row and final totals are committed together. The second ScriviTotali is
        // given no payment, so the one already written stays, even if the charge takes the total
        // into another band.
        sql.commit();
        sql.transaction();
        Esegui(sql, "DELETE FROM LockGest WHERE Tipo = 'F' AND Anno = ? AND NumReg = ?", {anno, f});
        Esegui(sql, "DELETE FROM DocDaElab WHERE Utente = ? AND Programma = ? AND Anno = ? AND NumReg = ?",
               {utente, programma, anno, f});
        sql.commit();
        FinisciLetture();
    }
}
