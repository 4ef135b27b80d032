/*
 * Sums up a company as one line of row counts and compares two such lines. ConteggiTabelle lists
 * the tables in the engine's own way, counts each and sorts the entries; ConfrontaConteggi then
 * compares the texts and reports the entries that differ. Equal counts do not prove equal values
 * in the rows.
 */
#include "bench/conteggitabelle.h"

#include "bench/misurabench.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"

#include <QStringList>

namespace {

QStringList Tabelle(DbAzienda& db, const QString& conn)
{
    // Both queries call their column `nome`, so one loop reads either engine's list.
    const QString elenco = db.DialettoConn(conn) == Dialetto::Postgres
                               ? QStringLiteral(
                                   "SELECT table_name AS nome FROM information_schema.tables WHERE table_schema ="
                                   " current_schema() AND table_type = 'BASE TABLE' ORDER BY 1")
                               : QStringLiteral(
                                   "SELECT name AS nome FROM sqlite_master WHERE type = 'table' AND name NOT LIKE"
                                   " 'sqlite_%' ORDER BY 1");
    QStringList tabelle;
    RecDat rs;
    const QString nome = rs.Open(db, conn, QString(), elenco, false, RsSoloAvanti);
    for (; !rs.Eof(nome); rs.MoveNext(nome)) tabelle.append(rs.Value(nome, QStringLiteral("nome")).toString());
    rs.Close(nome);
    return tabelle;
}

}  // namespace

QString ConteggiTabelle(DbAzienda& db, const QString& conn)
{
    QStringList conteggi;
    RecDat rs;
    for (const QString& tabella : Tabelle(db, conn)) {
        const QString nome = rs.Open(
            db, conn, QString(), QStringLiteral("SELECT COUNT(*) AS n FROM \"%1\"").arg(tabella), false, RsSolaLettura);
        // Lower case makes the entry independent of how each engine writes the table's name.
        conteggi.append(tabella.toLower() + u'=' + rs.Value(nome, QStringLiteral("n")).toString());
        rs.Close(nome);
    }
    // Sorts again in the program, since the order of the query depends on the engine's collation
    // and on the names before lowering.
    conteggi.sort();
    return conteggi.join(u' ');
}

QString DifferenzeConteggi(const QString& conteggi, const QString& attesi)
{
    const QStringList vociAttese = attesi.split(u' ');
    QStringList diverse;
    // Entries are compared whole, name and count: "a=3 b=5" against "a=3 b=4" gives "b=5".
    for (const QString& v : conteggi.split(u' '))
        if (!vociAttese.contains(v)) diverse.append(v);
    return diverse.join(u' ');
}

bool ConfrontaConteggi(const QString& cosa, const QString& conteggi, const QString& riferimento, const QString& attesi)
{
    if (conteggi == attesi) return true;
    // The difference is taken both ways, because a table found on one side only shows up in just
    // one of the two lists.
    DifettoBench(
        QStringLiteral("%1: righe diverse dal riferimento (%2): %3 invece di %4")
            .arg(cosa, riferimento, DifferenzeConteggi(conteggi, attesi), DifferenzeConteggi(attesi, conteggi)));
    return false;
}
