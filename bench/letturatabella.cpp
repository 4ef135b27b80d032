/*
 * Builds what a comparison needs to read a table in a repeatable order. LeggiLetturaTabella turns
 * the catalogue's columns into SQL names, ORDER BY terms and the column positions that name a row;
 * Select joins the first two into a statement, and TestoChiave uses the positions to label a row
 * in messages. TabelleDaConfrontare supplies the table names, sorted here and not by the database.
 */
#include "bench/letturatabella.h"

#include "platform/data/cursore.h"
#include "platform/data/sessioneazienda.h"
#include "platform/data/sqldialetto.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <algorithm>

namespace {

// The first columns of a table without a key that name one of its rows.
constexpr qsizetype kColonneNome = 6;

bool Testuale(int tipo)
{
    return tipo == TipoTesto || tipo == TipoMemo;
}

}  // namespace

QString LetturaTabella::TestoChiave(const QList<QVariant>& valori) const
{
    // `valori` runs parallel to `chiave`, not to `colonne`: with chiave = {0, 3}, valori[1] is the
    // value of colonne[3]. The shorter of the two lists ends the text.
    QStringList parti;
    for (qsizetype k = 0; k < chiave.size() && k < valori.size(); ++k) {
        const QVariant& v = valori[k];
        parti.append(
            colonne[chiave[k]].nome + u'='
            + (v.isValid() && !v.isNull() ? QStringLiteral("'%1'").arg(v.toString()) : QStringLiteral("Null")));
    }
    // The dots say that columns were left out, so a table without a key and with six columns or
    // fewer gets none.
    if (!conChiave && colonne.size() > chiave.size()) parti.append(QStringLiteral("..."));
    return parti.join(QStringLiteral(", "));
}

QString LetturaTabella::Select() const
{
    // `nomiSql` has the order of `colonne`, so position i of a result row belongs to colonne[i].
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(nomiSql.join(u','), nomeSql);
    if (!ordine.isEmpty()) sql += QStringLiteral(" ORDER BY ") + ordine.join(u',');
    return sql;
}

LetturaTabella LeggiLetturaTabella(DbAzienda& db, const QString& conn, const QString& tabella)
{
    const Dialetto d = db.DialettoConn(conn);
    LetturaTabella l;
    l.tabella = tabella;
    l.nomeSql = SqlDialetto::NomeSql(d, tabella);
    l.colonne = db.Campi(conn, tabella);
    if (l.colonne.isEmpty())
        throw ErroreRuntime(0, QStringLiteral("la tabella %1 non ha colonne nel catalogo").arg(tabella));
    l.conChiave = std::any_of(l.colonne.cbegin(), l.colonne.cend(), [](const CampoTabella& c) { return c.chiave; });
    for (qsizetype i = 0; i < l.colonne.size(); ++i) {
        const CampoTabella& c = l.colonne[i];
        const QString nome = SqlDialetto::NomeSql(d, c.nome);
        l.nomiSql.append(nome);
        // With a key, a column outside it is still selected but neither orders nor names a row.
        // Key columns follow catalogue order.
        if (l.conChiave) {
            if (!c.chiave) continue;
            l.chiave.append(int(i));
            l.ordine.append(nome);
            continue;
        }
        // Without a key the first six columns name the row, yet all of them go on to order it:
        // eight columns give six entries in `chiave` and eight in `ordine`.
        if (i < kColonneNome) l.chiave.append(int(i));
        if (!Testuale(c.tipo))
            l.ordine.append(nome);
        else
            l.ordine.append(
                nome
                + (d == Dialetto::Postgres ? QStringLiteral(" COLLATE \"C\"") : QStringLiteral(" COLLATE BINARY")));
    }
    return l;
}

QStringList TabelleDaConfrontare(DbAzienda& db, const QString& conn)
{
    const QString elenco = db.DialettoConn(conn) == Dialetto::Postgres
                               ? QStringLiteral(
                                   "SELECT table_name FROM information_schema.tables WHERE table_schema ="
                                   " current_schema() AND table_type = 'BASE TABLE'")
                               : QStringLiteral(
                                   "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE"
                                   " 'sqlite_%'");
    QStringList tabelle;
    try {
        Cursore righe(db, conn, elenco);
        while (righe.Avanza()) {
            const QString nome = righe.Valore(0).toString();
            // Session tables are matched without regard to case, as the catalogue may spell them
            // differently.
            if (!TabelleDelleSessioni().contains(nome, Qt::CaseInsensitive)) tabelle.append(nome);
        }
    } catch (const ErroreRuntime& e) {
        // Keeps the database's error number and adds which step failed.
        throw ErroreRuntime(e.numero(), QStringLiteral("elenco delle tabelle non letto: %1").arg(e.descrizione()));
    }
    if (tabelle.isEmpty()) throw ErroreRuntime(0, QStringLiteral("la copia non ha tabelle da confrontare"));
    std::sort(tabelle.begin(), tabelle.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return tabelle;
}
