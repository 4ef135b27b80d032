/*
 * Recalculates prices, discounts and totals of the documents whose Stato is null, with prepared
 * statements run row by row, and returns how many records it priced. For each of the two families
 * it fetches a page of document keys, reads the rows of those documents into memory and then works
 * through them one document at a time, each in its own transaction. A record gets its price from a
 * promotion or a list, its discounts from two priority lookups, and is written back; the footer
 * calculation then follows on the updated rows. Values are bound by position, so each SQL text and
 * the list of values given to Esegui must keep the same order.
 */
#include "bench/repricing/ricalcolosql.h"

#include "engines/footer/sccalcpiedefat.h"
#include "frame/arith/sconto_cascata.h"
#include "platform/data/dbazienda.h"
#include "platform/util/utilcomuni.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <limits>
#include <vector>

namespace {

// Documents whose rows are read at once, as the run reads them.
constexpr int kDocumentiPerPagina = 200;

// Forward-only is set before the query is run, so Qt need not keep rows already passed; results
// can then be read only once, from first to last. A failed prepare throws with the SQL text added,
// since many statements are prepared in a row and the database message alone may not tell which
// one failed.
QSqlQuery Prepara(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw ErroreRuntime(0, q.lastError().text() + QStringLiteral(" in ") + sql);
    return q;
}

// Binds the values to the question marks from left to right and runs the query again without
// preparing it anew. A failure throws, so callers need not check a result.
void Esegui(QSqlQuery& q, const QVariantList& valori)
{
    for (int i = 0; i < valori.size(); ++i) q.bindValue(i, valori[i]);
    if (!q.exec()) throw ErroreRuntime(0, q.lastError().text());
}

// ArrotondaValore takes the decimals negated: 2 decimals are passed as -2, whole numbers as 0.
double Arrotonda(double valore, int decimali)
{
    return UtilComuni::ArrotondaValore(valore, QStringLiteral("A"), 1, -decimali);
}

// The priority lookup with a customer: the levels A1, A2, B1, C1 to C4, D1, D2 (ScoQua) or without B1, D1, D2 (Sconti).
QString SqlPriorita(const QString& tabella, bool quantita)
{
    // One line per level, from the most to the least specific; the columns are article, customer,
    // category, article group and subgroup. A question mark is a key to bind, the literal demands
    // that the row leaves that key open. ValoriPriorita binds in this order, so a change here
    // needs the same change there.
    const char* livelli[][5] = {{"?", "?", "'~ç~'", "'~ç~'", "'~ç~'"},     {"?", "'~ç~'", "?", "'~ç~'", "'~ç~'"},
                                {"?", "'~ç~'", "'~ç~'", "'~ç~'", "'~ç~'"}, {"'~ç~'", "?", "'~ç~'", "?", "?"},
                                {"'~ç~'", "?", "'~ç~'", "?", "'~ç~'"},     {"'~ç~'", "'~ç~'", "?", "?", "?"},
                                {"'~ç~'", "'~ç~'", "?", "?", "'~ç~'"},     {"'~ç~'", "'~ç~'", "'~ç~'", "?", "?"},
                                {"'~ç~'", "'~ç~'", "'~ç~'", "?", "'~ç~'"}};
    QStringList parti;
    for (int l = 0; l < 9; ++l) {
        // Sconti has no levels for the article alone (2) or for the article groups alone (7 and
        // 8), which leaves six parts instead of nine.
        if (!quantita && (l == 2 || l == 7 || l == 8)) continue;
        const bool cliente = QLatin1String(livelli[l][1]) == QLatin1String("?");
        // The rank is the number of parts already kept, so it has no gaps when levels are skipped.
        // The whole table row is selected, which is why the caller looks up the Sconto column by
        // name.
        QString sql = QStringLiteral("SELECT %1 AS Ord, %2.* FROM %2 WHERE Articolo = %3")
                          .arg(parti.size())
                          .arg(tabella, livelli[l][0]);
        sql += cliente ? QStringLiteral(" AND Gruppo = ? AND Mastro = ? AND Conto = ?")
                       : QStringLiteral(" AND Gruppo = '~ç' AND Mastro = '~ç' AND Conto = '~ç~'");
        // Only Sconti is asked for the kind, so only its customer parts have a fourth customer
        // value to bind.
        if (!quantita) sql += cliente ? QStringLiteral(" AND Tipo = ?") : QStringLiteral(" AND Tipo = '~'");
        sql += QStringLiteral(" AND Categoria = %1 AND ArtGruppo = %2 AND ArtSottoGru = %3")
                   .arg(livelli[l][2], livelli[l][3], livelli[l][4]);
        if (quantita) sql += QStringLiteral(" AND DaQuantita <= ?");
        parti.append(sql);
    }
    // The level counts before the threshold. With 3 pieces of A5 for customer 1, the article's own
    // row from 2 pieces (rank 2) wins over the customer's group row from 3 pieces (rank 4). Within
    // a level the highest threshold reached wins: 5 pieces take the row from 4, not the one from
    // 2.
    return parti.join(QStringLiteral(" UNION ")) + QStringLiteral(" ORDER BY Ord")
           + (quantita ? QStringLiteral(", DaQuantita DESC") : QString()) + QStringLiteral(" LIMIT 1");
}

// Lists the values in the order of the question marks that SqlPriorita writes for the same
// `quantita`: 33 values for ScoQua, 23 for Sconti. A customer missing from PianoConti has a null
// category, which equals nothing in SQL, so the category levels then find no row.
QVariantList ValoriPriorita(bool quantita, const QVariantList& r, double qta)
{
    // r: article, group, ledger, account, type, category, article group, subgroup
    const QVariant art = r[0], g = r[1], m = r[2], c = r[3], tipo = r[4], cat = r[5], gr = r[6], sg = r[7];
    QVariantList v;
    const auto cliente = [&] {
        v << g << m << c;
        if (!quantita) v << tipo;
    };
    // The quantity closes each part because the threshold is the last condition there; for Sconti
    // this adds nothing.
    const auto fine = [&] {
        if (quantita) v << qta;
    };
    v << art;
    cliente();
    fine();  // A1
    v << art << cat;
    fine();  // A2
    // The article alone, which is left out for Sconti just as in SqlPriorita; an extra value here
    // would shift all that follow.
    if (quantita) {
        v << art;
        fine();
    }  // B1
    cliente();
    v << gr << sg;
    fine();  // C1
    cliente();
    v << gr;
    fine();  // C2
    v << cat << gr << sg;
    fine();  // C3
    v << cat << gr;
    fine();  // C4
    if (quantita) {
        v << gr << sg;
        fine();
        v << gr;
        fine();
    }  // D1, D2
    return v;
}

// One record to price: an article row, or one level of a sized row, in which case the row's own
// fields repeat in each of its records. `chiavi` holds the eight lookup keys in the order
// ValoriPriorita unpacks them.
struct Record {
    int anno;
    int numRif;
    int rigDet;
    int rigLiv;
    QString articolo;
    double qta;
    QString listino;
    QString scontoCli;
    QVariantList chiavi;
    QString livello1;
    QString livello2;
    double qtaLiv;
    bool livelli;
    QVariant indSped;
};

// The rows of the page that `sel` has just been run for, in place of the previous page's.
void LeggiPagina(QSqlQuery& sel, std::vector<Record>& record)
{
    record.clear();
    // Columns are read by position, so these numbers must follow any change to the column list of
    // the select.
    while (sel.next()) {
        Record r;
        r.anno = sel.value(0).toInt();
        r.numRif = sel.value(1).toInt();
        r.rigDet = sel.value(2).toInt();
        r.rigLiv = sel.value(3).toInt();
        r.articolo = sel.value(4).toString();
        r.qta = sel.value(5).toDouble();
        r.listino = sel.value(6).toString();
        r.scontoCli = sel.value(7).toString();
        r.chiavi = {r.articolo,    sel.value(8),  sel.value(9),  sel.value(10),
                    sel.value(11), sel.value(12), sel.value(13), sel.value(14)};
        r.livello1 = sel.value(15).toString();
        r.livello2 = sel.value(16).toString();
        r.qtaLiv = sel.value(17).toDouble();
        // Needs both a size group on the article and a level row found by the join. A sized
        // article without level rows is therefore priced like a plain one, with the row's
        // quantity.
        r.livelli = !sel.value(18).toString().isEmpty() && !r.livello1.isEmpty();
        r.indSped = sel.value(19);
        record.push_back(std::move(r));
    }
    // Ends the read but keeps the statement prepared for the next page, so no result set stays
    // open while the documents are updated and committed.
    sel.finish();
}

}  // namespace

// The result counts records, not document rows: document 1 of the bench company has six plain rows
// and four sized ones with three levels each, which makes 6 + 12 = 18.
long RicalcolaConSql(DbAzienda& azienda, const QString& conn, MenuClient& menu, const QString& listinoPrincipale)
{
    QSqlDatabase db = azienda.Database(conn);
    // One fixed date serves all lookups. It matches the 15 June that ScriviAziendaRicalcolo gives
    // its documents for the bench year 2024, and must move with that year.
    const QString data = UtilComuni::ValoreSql(QDate(2024, 6, 15), TipoData, azienda.DialettoConn(conn));
    long righe = 0;
    // The last value tells whether the family is filtered on kind '3', which only the DDTs are.
    for (const auto& [t, d, l, s, tipoDdt] : {std::tuple{"DdtTest", "DdtDett", "DdtLiv", "DdtSpese", true},
                                              std::tuple{"FatTest", "FatDett", "FatLiv", "FatSpese", false}}) {
        // The rows are read a page of documents at a time (the next documents'
        // keys first, then their rows), so that one page is held, not the company.
        const QString filtro = tipoDdt ? QStringLiteral(" AND Tipo = '3'") : QString();
        // Continues after the last key seen instead of using an offset, so later pages need not
        // step over the earlier ones: after 2024/200 the next page starts at the first key above
        // it. This works because the updates here leave Stato and the keys alone.
        QSqlQuery chiavi = Prepara(
            db, QStringLiteral("SELECT Anno, NumRif FROM %1 WHERE Stato IS NULL%2 AND (Anno > ? OR (Anno = ? AND"
                               " NumRif > ?)) ORDER BY Anno, NumRif LIMIT %3")
                    .arg(QLatin1String(t), filtro)
                    .arg(kDocumentiPerPagina));
        // Reads the records between the first and last key of the page. The join on the levels
        // turns a sized row into one record per level, while a document without article rows gives
        // none and stays untouched. The order keeps the records of a document together, which the
        // grouping further down relies on. A list missing from Listini is replaced by the main
        // one.
        QSqlQuery sel = Prepara(
            db, QStringLiteral(
                    "SELECT d.Anno, d.NumRif, d.RigDet, d.RigLiv, d.Articolo, d.Qta, COALESCE(li.Listino, '%1'),"
                    " t.ScontoCli, t.GruppoCli, t.MastroCli, t.ContoCli, t.Tipo, c.Categoria, a.ArtGruppo,"
                    " a.ArtSottoGru, l.Livello1, l.Livello2, l.Qta, a.LivGruppo1, c.IndSped"
                    " FROM %2 t INNER JOIN Monete ON t.Moneta = Monete.Moneta"
                    " LEFT JOIN PianoConti c ON t.GruppoCli = c.Gruppo AND t.MastroCli = c.Mastro AND t.ContoCli = "
                    "c.Conto"
                    " LEFT JOIN Listini li ON t.Listino = li.Listino"
                    " LEFT JOIN FattDocumenti f ON t.FattDocumento = f.FattDocumento"
                    " INNER JOIN %3 d ON t.NumRif = d.NumRif AND t.Anno = d.Anno"
                    " INNER JOIN Articoli a ON a.Articolo = d.Articolo LEFT JOIN TabIva ON d.Iva = TabIva.Iva"
                    " LEFT JOIN %4 l ON l.RigLiv = d.RigLiv AND l.NumRif = d.NumRif AND l.Anno = d.Anno"
                    " WHERE t.Stato IS NULL%5 AND d.TipoRiga = 'A' AND (t.Anno > ? OR (t.Anno = ? AND t.NumRif >= ?))"
                    " AND (t.Anno < ? OR (t.Anno = ? AND t.NumRif <= ?))"
                    " ORDER BY t.Anno, t.NumRif, d.RigDet, l.Livello1, l.Livello2")
                    .arg(listinoPrincipale, t, d, l, tipoDdt ? QStringLiteral(" AND t.Tipo = '3'") : QString()));
        const QString T = QLatin1String(t), D = QLatin1String(d), L = QLatin1String(l);
        // Both ends of the period are included, and of several promotions running on the day the
        // one that began last is taken.
        QSqlQuery promo =
            Prepara(db, QStringLiteral("SELECT PrezzoProm, ScontoClie FROM ArtLisPromozioni WHERE Articolo = ?"
                                       " AND Listino = ? AND Livello1 = ? AND Livello2 = ? AND DataInizioProm <= %1"
                                       " AND DataFineProm >= %1 ORDER BY DataInizioProm DESC LIMIT 1")
                            .arg(data));
        // Takes the price that began last on or before the date, so A12 costs 24 and not 23.
        QSqlQuery listino =
            Prepara(db, QStringLiteral("SELECT ArtListini.Prezzo, ArtListini.ScoSomSost, ArtListini.Sconto,"
                                       " Listini.Sconto FROM ArtListini LEFT JOIN Listini ON ArtListini.Listino ="
                                       " Listini.Listino WHERE Articolo = ? AND ArtListini.Listino = ? AND Livello1 = ?"
                                       " AND Livello2 = ? AND DataInizio <= %1 ORDER BY DataInizio DESC LIMIT 1")
                            .arg(data));
        QSqlQuery scoQua = Prepara(db, SqlPriorita(QStringLiteral("ScoQua"), true));
        QSqlQuery sconti = Prepara(db, SqlPriorita(QStringLiteral("Sconti"), false));
        // A table name cannot be a bound value, so it is pasted in and the statement is prepared
        // once for each family. This one writes a plain row in full.
        QSqlQuery riga =
            Prepara(db, QStringLiteral("UPDATE %1 SET ValUnitario = ?, ScontoArt = ?, ScontoCli = ?, ScontoQuant = ?,"
                                       " ScontoTab = ?, ScontoTot = ?, Promozione = ?, ValTotale = ?, ValLire = ?,"
                                       " ValEuro = ? WHERE Anno = ? AND NumRif = ? AND RigDet = ?")
                            .arg(D));
        // For a sized row only the discounts and the promotion mark; its amounts come later from
        // the sum of its levels.
        QSqlQuery scontiRiga =
            Prepara(db, QStringLiteral("UPDATE %1 SET ScontoArt = ?, ScontoCli = ?, ScontoQuant = ?, ScontoTab = ?,"
                                       " ScontoTot = ?, Promozione = ? WHERE Anno = ? AND NumRif = ? AND RigDet = ?")
                            .arg(D));
        QSqlQuery livello =
            Prepara(db, QStringLiteral("UPDATE %1 SET ValUnitario = ?, ScontoTot = ?, ValTotale = ?, ValLire = ?,"
                                       " ValEuro = ? WHERE Anno = ? AND NumRif = ? AND RigLiv = ? AND Livello1 = ?"
                                       " AND Livello2 = ?")
                            .arg(L));
        QSqlQuery somme =
            Prepara(db, QStringLiteral("SELECT SUM(ValTotale), SUM(Qta) FROM %1 WHERE Anno = ? AND NumRif = ?"
                                       " AND RigLiv = ?")
                            .arg(L));
        QSqlQuery principale =
            Prepara(db, QStringLiteral("UPDATE %1 SET ValTotale = ?, ValEuro = ?, ValLire = ?, ValUnitario = ?"
                                       " WHERE Anno = ? AND NumRif = ? AND RigDet = ?")
                            .arg(D));
        // Keeps a shipping address the document already has and fills in the customer's only where
        // there is none.
        QSqlQuery testata = Prepara(db, QStringLiteral("UPDATE %1 SET Listino = ?, IndSped = COALESCE(IndSped, ?)"
                                                       " WHERE Anno = ? AND NumRif = ?")
                                            .arg(T));
        QSqlQuery totali =
            Prepara(db, QStringLiteral("UPDATE %1 SET TotDocum = ?, TotImpon = ?, TotIva = ?, TotMerce = ?,"
                                       " TotSpese = ? WHERE Anno = ? AND NumRif = ?")
                            .arg(T));
        std::vector<Record> record;
        int anno = std::numeric_limits<qint16>::min();  // below every year, which is a small integer
        qlonglong numRif = 0;
        for (;;) {
            Esegui(chiavi, {anno, anno, numRif});
            if (!chiavi.next()) break;
            const int daAnno = chiavi.value(0).toInt();
            const qlonglong daNumRif = chiavi.value(1).toLongLong();
            // The first key is already loaded, hence the test at the end. When the loop stops,
            // `anno` and `numRif` hold the last key of the page, which is both the upper bound of
            // the next select and the point where the next page of keys begins.
            do {
                anno = chiavi.value(0).toInt();
                numRif = chiavi.value(1).toLongLong();
            } while (chiavi.next());
            chiavi.finish();
            Esegui(sel, {daAnno, daAnno, daNumRif, anno, anno, numRif});
            LeggiPagina(sel, record);
            // The inner loop moves `i` on by at least one, as the first record always matches
            // itself. `primo` refers into the vector, so `record` must not change until the page
            // is done.
            for (size_t i = 0; i < record.size();) {
                const Record& primo = record[i];
                azienda.BeginTrans(conn);
                Esegui(testata, {primo.listino, primo.indSped, primo.anno, primo.numRif});
                for (; i < record.size() && record[i].anno == primo.anno && record[i].numRif == primo.numRif; ++i) {
                    const Record& r = record[i];
                    const QString l1 = r.livelli ? r.livello1 : QStringLiteral("~ç~");
                    const QString l2 = r.livelli ? r.livello2 : QStringLiteral("~ç~");
                    double prezzo = 0;
                    QString scontoArt;
                    bool promozione = false;
                    // A promotion comes before the list price and also switches off the article,
                    // quantity and table discounts, leaving only the customer's. A7 on list L0
                    // thus costs 5 + 7 = 12 instead of 19. If neither lookup finds a row the price
                    // stays 0 and is written as such.
                    Esegui(promo, {r.articolo, r.listino, l1, l2});
                    if (promo.next()) {
                        prezzo = promo.value(0).toDouble();
                        promozione = true;
                    } else {
                        Esegui(listino, {r.articolo, r.listino, l1, l2});
                        if (listino.next()) {
                            prezzo = listino.value(0).toDouble();
                            scontoArt = listino.value(2).toString();
                        }
                    }
                    QString scontoQta, scontoTab;
                    const double qta = r.livelli ? r.qtaLiv : r.qta;
                    if (!promozione) {
                        // The threshold is tested with the quantity of the whole row, not of the
                        // level: 6 pieces split into 1, 2 and 3 reach the discount from 4 pieces
                        // for each size.
                        Esegui(scoQua, ValoriPriorita(true, r.chiavi, r.qta));
                        if (scoQua.next())
                            scontoQta = scoQua.value(scoQua.record().indexOf(QStringLiteral("Sconto"))).toString();
                        Esegui(sconti, ValoriPriorita(false, r.chiavi, r.qta));
                        if (sconti.next())
                            scontoTab = sconti.value(sconti.record().indexOf(QStringLiteral("Sconto"))).toString();
                    }
                    const QString totale = ComponiSconti({scontoArt, r.scontoCli, scontoQta, scontoTab});
                    bool errore = false;
                    const double percentuale = CalcScontoCascata(totale, errore, 0, 6);
                    // The net unit price is rounded to 8 decimals before it is multiplied, the
                    // value to 2 after. A price of 24 less 10 percent is 21.6, and 3 pieces give
                    // 64.80. Quantity 0 counts as 1, so such a row has the value of one piece.
                    const double valore =
                        Arrotonda(Arrotonda(prezzo - prezzo * percentuale / 100, 8) * (qta == 0 ? 1 : qta), 2);
                    // The fixed rate of the lira to the euro, rounded to whole lire: 64.80 becomes
                    // 125470.
                    const double lire = Arrotonda(valore * 1936.27, 0);
                    const QString promoRiga = promozione ? QStringLiteral("S") : QStringLiteral("N");
                    if (r.livelli) {
                        Esegui(scontiRiga, {scontoArt, r.scontoCli, scontoQta, scontoTab, totale, promoRiga, r.anno,
                                            r.numRif, r.rigDet});
                        Esegui(livello, {prezzo, totale, valore, lire, valore, r.anno, r.numRif, r.rigLiv, r.livello1,
                                         r.livello2});
                        // Must follow the update of the level, because the sum is read back from
                        // the table. It is repeated for each level, and the sum is complete only
                        // after the last one, whose result is what stays on the main row.
                        Esegui(somme, {r.anno, r.numRif, r.rigLiv});
                        somme.next();
                        const double somma = Arrotonda(somme.value(0).toDouble(), 2);
                        const double pezzi = somme.value(1).toDouble();
                        // Works back from the discounted sum to a unit price before discount,
                        // using the percentage of the level just priced. Levels worth 21.60, 43.20
                        // and 64.80 add up to 129.60; over 6 pieces that is 21.6, and divided by
                        // 90 times 100 it gives 24. Without pieces the sum itself is written.
                        const double unitario =
                            pezzi == 0 ? somma : Arrotonda(somma / pezzi / (100 - percentuale) * 100, 3);
                        Esegui(principale,
                               {somma, somma, Arrotonda(somma * 1936.27, 0), unitario, r.anno, r.numRif, r.rigDet});
                    } else {
                        Esegui(riga, {prezzo, scontoArt, r.scontoCli, scontoQta, scontoTab, totale, promoRiga, valore,
                                      lire, valore, r.anno, r.numRif, r.rigDet});
                    }
                    ++righe;
                }
                // Comes after all rows of the document are written and before the commit, so that
                // the footer works on the new amounts and is saved together with them. The table
                // names set here let the same calculation serve both families.
                scCalcPiedeFat piede(ContestoAzienda{
                    .db = &azienda, .connessione = conn, .dialetto = azienda.DialettoConn(conn), .menu = &menu});
                piede.osTabTesta = T;
                piede.osTabDett = D;
                piede.osTabLiv = L;
                piede.osTabSpese = QLatin1String(s);
                piede.obErrNoDett = false;
                piede.CalcPiedeFat(int16_t(primo.anno), primo.numRif, false, -1);
                // When the footer reports errors the old totals stay, while the new row prices are
                // still committed.
                if (piede.oiNumErrori == 0) {
                    Esegui(totali,
                           {Arrotonda(piede.odTotFattura.toDouble(), 2), Arrotonda(piede.odTotImponibile.toDouble(), 2),
                            Arrotonda(piede.odTotIva.toDouble(), 2), Arrotonda(piede.odTotMerce.toDouble(), 2),
                            Arrotonda(piede.odTotSpese.toDouble(), 2), primo.anno, primo.numRif});
                }
                // Each document is committed by itself, so a failure later in the run leaves the
                // documents already done as they are.
                azienda.CommitTrans(conn);
            }
        }
    }
    return righe;
}
