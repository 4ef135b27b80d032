#include "bench/docupdate/chiusurasql.h"

#include <QHash>
#include <QSqlError>
#include <cstdio>

// Each statement prepared once and run again with new values, as a plain
// SQL program would do.
QSqlQuery& Esegui(QSqlDatabase sql, const QString& testo, const QVariantList& valori)
{
    static QHash<QString, QSqlQuery> preparate;
    static QString connessione;
    if (connessione != sql.connectionName()) {
        preparate.clear();
        connessione = sql.connectionName();
    }
    auto trovata = preparate.find(testo);
    if (trovata == preparate.end()) {
        trovata = preparate.insert(testo, QSqlQuery(sql));
        trovata->prepare(testo);
    }
    QSqlQuery& q = *trovata;
    for (int i = 0; i < valori.size(); ++i) q.bindValue(i, valori[i]);
    if (!q.exec()) std::fprintf(stderr, "%s: %s\n", qPrintable(testo), qPrintable(q.lastError().text()));
    return q;
}

void ChiusuraSql(QSqlDatabase sql, int anno, int fatture, bool fasce)
{
    for (int f = 1; f <= fatture; ++f) {
        Esegui(sql, "SELECT * FROM LockGest WHERE Tipo = 'F' AND Anno = ? AND NumReg = ?", {anno, f});
        Esegui(sql, "UPDATE LockGest SET Stato = '2' WHERE Tipo = 'F' AND Anno = ? AND NumReg = ?", {anno, f});
        QSqlQuery& testa = Esegui(sql,
                                  "SELECT FatTest.*, Monete.* FROM FatTest LEFT JOIN Monete ON Monete.Moneta = "
                                  "FatTest.Moneta WHERE FatTest.Anno = ? AND FatTest.NumRif = ?",
                                  {anno, f});
        testa.next();
        Esegui(sql, "SELECT Segno FROM FattDocumenti WHERE FattDocumento = ?", {testa.value("FattDocumento")});
        QSqlQuery& righe =
            Esegui(sql,
                   "SELECT FatDett.*, TabIva.* FROM FatDett LEFT JOIN TabIva ON FatDett.Iva = TabIva.Iva "
                   "WHERE FatDett.Anno = ? AND FatDett.NumRif = ?",
                   {anno, f});
        double merce = 0;
        while (righe.next()) merce += righe.value("ValTotale").toDouble();
        Esegui(sql,
               "SELECT FatSpese.*, Spese.* FROM FatSpese LEFT JOIN Spese ON FatSpese.Spesa = Spese.Spesa "
               "WHERE FatSpese.Anno = ? AND FatSpese.NumRif = ?",
               {anno, f});
        const double totale = merce * 1.22;
        if (!fasce) {
            sql.transaction();
            Esegui(sql,
                   "UPDATE FatTest SET TotMerce = ?, TotSpese = 0, TotIva = ?, TotDocum = ?, TotImpon = ?, "
                   "ImponRitAcc = 0 WHERE Anno = ? AND NumRif = ?",
                   {merce, totale - merce, totale, merce, anno, f});
            sql.commit();
            sql.transaction();
            Esegui(sql, "DELETE FROM LockGest WHERE Tipo = 'F' AND Anno = ? AND NumReg = ?", {anno, f});
            Esegui(sql, "DELETE FROM DocDaElab WHERE Anno = ? AND NumReg = ?", {anno, f});
            sql.commit();
            continue;
        }
        QSqlQuery& fascia =
            Esegui(sql,
                   "SELECT * FROM \"0Kes_TabCliPag\" WHERE Gruppo = ? AND Mastro = ? AND Conto = ? AND "
                   "ImportoDa <= ? ORDER BY ImportoDa DESC LIMIT 1",
                   {testa.value("GruppoCli"), testa.value("MastroCli"), testa.value("ContoCli"), qRound(totale)});
        const QString pagamento = fascia.next() ? fascia.value("Pagamento").toString() : QString();
        sql.transaction();
        Esegui(
            sql,
            "UPDATE FatTest SET TotMerce = ?, TotSpese = 0, TotIva = ?, TotDocum = ?, TotImpon = ?, ImponRitAcc = 0, "
            "Pagamento = ? WHERE Anno = ? AND NumRif = ?",
            {merce, totale - merce, totale, merce, pagamento, anno, f});
        QSqlQuery& conto = Esegui(sql, "SELECT SpeseBan FROM PianoConti WHERE Gruppo = ? AND Mastro = ? AND Conto = ?",
                                  {testa.value("GruppoCli"), testa.value("MastroCli"), testa.value("ContoCli")});
        conto.next();
        QSqlQuery& pag = Esegui(sql,
                                "SELECT Pagamenti.*, Spese.* FROM Pagamenti LEFT JOIN Spese ON Pagamenti.Spesa = "
                                "Spese.Spesa WHERE Pagamento = ?",
                                {pagamento});
        if (pag.next() && !pag.value("Spesa").toString().isEmpty()) {
            QSqlQuery& esiste =
                Esegui(sql, "SELECT * FROM FatSpese WHERE Anno = ? AND NumRif = ? AND Spesa = ? LIMIT 1",
                       {anno, f, pag.value("Spesa")});
            const double importo = pag.value("Importo").toDouble() * pag.value("NumScad").toInt();
            if (esiste.next()) {
                Esegui(sql, "UPDATE FatSpese SET Importo = ? WHERE Anno = ? AND NumRif = ? AND Riga = ?",
                       {importo, anno, f, esiste.value("Riga")});
            } else {
                QSqlQuery& ultima = Esegui(sql,
                                           "SELECT Riga FROM FatSpese WHERE Anno = ? AND NumRif = ? ORDER BY Riga DESC "
                                           "LIMIT 1",
                                           {anno, f});
                const int riga = ultima.next() ? ultima.value(0).toInt() + 1 : 1;
                Esegui(sql,
                       "INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, SoggRitAcc, Iva, Percentuale, Importo, "
                       "ImportoMax, ImportoMin) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       {anno, f, riga, pag.value("Spesa"), pag.value("SoggRitAcc"), pag.value("Iva"),
                        pag.value("Percentuale"), importo, pag.value("ImportoMax"), pag.value("ImportoMin")});
            }
            Esegui(sql,
                   "SELECT FatDett.*, TabIva.* FROM FatDett LEFT JOIN TabIva ON FatDett.Iva = TabIva.Iva "
                   "WHERE FatDett.Anno = ? AND FatDett.NumRif = ?",
                   {anno, f});
            Esegui(sql, "UPDATE FatTest SET TotSpese = ?, TotIva = ?, TotDocum = ? WHERE Anno = ? AND NumRif = ?",
                   {importo, (merce + importo) * 0.22, (merce + importo) * 1.22, anno, f});
        }
        sql.commit();
        sql.transaction();
        Esegui(sql, "DELETE FROM LockGest WHERE Tipo = 'F' AND Anno = ? AND NumReg = ?", {anno, f});
        Esegui(sql, "DELETE FROM DocDaElab WHERE Anno = ? AND NumReg = ?", {anno, f});
        sql.commit();
    }
}
