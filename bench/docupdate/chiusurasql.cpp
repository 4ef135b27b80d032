#include "bench/docupdate/chiusurasql.h"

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
    if (preparate.connessione != sql.connectionName()) {
        preparate.colonne.clear();
        preparate.istruzioni.clear();
        preparate.connessione = sql.connectionName();
    }
    auto trovata = preparate.istruzioni.find(testo);
    if (trovata == preparate.istruzioni.end()) {
        trovata = preparate.istruzioni.emplace(testo, QSqlQuery(sql)).first;
        trovata->second.setForwardOnly(true);
        trovata->second.prepare(testo);
    }
    QSqlQuery& q = trovata->second;
    for (int i = 0; i < valori.size(); ++i) q.bindValue(i, valori[i]);
    if (!q.exec()) std::fprintf(stderr, "%s: %s\n", qPrintable(testo), qPrintable(q.lastError().text()));
    return q;
}

void FinisciLetture()
{
    for (auto& [testo, q] : Cache().istruzioni) q.finish();
}

QVariant Valore(const QSqlQuery& q, const char* colonna)
{
    QHash<const char*, int>& posizioni = Cache().colonne[&q];
    auto trovata = posizioni.find(colonna);
    if (trovata == posizioni.end())
        trovata = posizioni.insert(colonna, q.record().indexOf(QString::fromLatin1(colonna)));
    return q.value(*trovata);
}

void ChiusuraSql(QSqlDatabase sql, int anno, int fatture, bool fasce, const QString& utente, const QString& programma)
{
    for (int f = 1; f <= fatture; ++f) {
        Esegui(sql, "SELECT * FROM LockGest WHERE Tipo = 'F' AND Anno = ? AND NumReg = ?", {anno, f});
        Esegui(sql, "UPDATE LockGest SET Stato = '2' WHERE Tipo = 'F' AND Anno = ? AND NumReg = ?", {anno, f});
        QSqlQuery& testa = Esegui(sql,
                                  "SELECT FatTest.*, Monete.* FROM FatTest LEFT JOIN Monete ON Monete.Moneta = "
                                  "FatTest.Moneta WHERE FatTest.Anno = ? AND FatTest.NumRif = ?",
                                  {anno, f});
        testa.next();
        Esegui(sql, "SELECT Segno FROM FattDocumenti WHERE FattDocumento = ?", {Valore(testa, "FattDocumento")});
        QSqlQuery& righe =
            Esegui(sql,
                   "SELECT FatDett.*, TabIva.* FROM FatDett LEFT JOIN TabIva ON FatDett.Iva = TabIva.Iva "
                   "WHERE FatDett.Anno = ? AND FatDett.NumRif = ?",
                   {anno, f});
        double merce = 0;
        while (righe.next()) merce += Valore(righe, "ValTotale").toDouble();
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
            Esegui(sql, "DELETE FROM DocDaElab WHERE Utente = ? AND Programma = ? AND Anno = ? AND NumReg = ?",
                   {utente, programma, anno, f});
            sql.commit();
            FinisciLetture();
            continue;
        }
        QSqlQuery& fascia =
            Esegui(sql,
                   "SELECT * FROM \"0Kes_TabCliPag\" WHERE Gruppo = ? AND Mastro = ? AND Conto = ? AND "
                   "ImportoDa <= ? ORDER BY ImportoDa DESC LIMIT 1",
                   {Valore(testa, "GruppoCli"), Valore(testa, "MastroCli"), Valore(testa, "ContoCli"), qRound(totale)});
        const QString pagamento = fascia.next() ? Valore(fascia, "Pagamento").toString() : QString();
        sql.transaction();
        Esegui(
            sql,
            "UPDATE FatTest SET TotMerce = ?, TotSpese = 0, TotIva = ?, TotDocum = ?, TotImpon = ?, ImponRitAcc = 0, "
            "Pagamento = ? WHERE Anno = ? AND NumRif = ?",
            {merce, totale - merce, totale, merce, pagamento, anno, f});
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
            const double importo = Valore(pag, "Importo").toDouble() * Valore(pag, "NumScad").toInt();
            if (esiste.next()) {
                Esegui(sql, "UPDATE FatSpese SET Importo = ? WHERE Anno = ? AND NumRif = ? AND Riga = ?",
                       {importo, anno, f, Valore(esiste, "Riga")});
            } else {
                QSqlQuery& ultima = Esegui(sql,
                                           "SELECT Riga FROM FatSpese WHERE Anno = ? AND NumRif = ? ORDER BY Riga DESC "
                                           "LIMIT 1",
                                           {anno, f});
                const int riga = ultima.next() ? ultima.value(0).toInt() + 1 : 1;
                Esegui(sql,
                       "INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, SoggRitAcc, Iva, Percentuale, Importo, "
                       "ImportoMax, ImportoMin) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       {anno, f, riga, Valore(pag, "Spesa"), Valore(pag, "SoggRitAcc"), Valore(pag, "Iva"),
                        Valore(pag, "Percentuale"), importo, Valore(pag, "ImportoMax"), Valore(pag, "ImportoMin")});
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
        Esegui(sql, "DELETE FROM DocDaElab WHERE Utente = ? AND Programma = ? AND Anno = ? AND NumReg = ?",
               {utente, programma, anno, f});
        sql.commit();
        FinisciLetture();
    }
}
