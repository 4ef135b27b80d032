#include "tests/support/istantanea.h"

#include "platform/data/dbazienda.h"
#include "platform/data/sessioneazienda.h"
#include "platform/util/dialetto.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

Istantanea FotografaTabelle(DbAzienda& db, const QString& conn)
{
    QSqlDatabase sql = db.Database(conn);
    // On PostgreSQL the ODBC driver looks up in the catalog the columns of
    // every table a result's columns come from, one query per table and
    // connection: as many as the reads below. The columns of a union come
    // from no table; its rows and their values are those of the table.
    const QString lettura = db.DialettoConn(conn) == Dialetto::Postgres
                                ? QStringLiteral("SELECT * FROM \"%1\" UNION ALL SELECT * FROM \"%1\" WHERE FALSE")
                                : QStringLiteral("SELECT * FROM \"%1\"");
    Istantanea foto;
    for (const QString& tabella : sql.tables(QSql::Tables)) {
        if (TabelleDelleSessioni().contains(tabella, Qt::CaseInsensitive)) continue;
        QSqlQuery q(sql);
        q.setForwardOnly(true);
        if (!q.exec(lettura.arg(tabella))) continue;
        const QSqlRecord campi = q.record();
        QStringList nomi;
        for (int i = 0; i < campi.count(); ++i) nomi << campi.fieldName(i).toLower() + u'=';
        QStringList righe;
        while (q.next()) {
            QStringList valori;
            for (int i = 0; i < nomi.size(); ++i)
                valori << nomi[i] + (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
            righe << valori.join(u'|');
        }
        righe.sort();
        foto.insert(tabella.toLower(), righe);
    }
    return foto;
}

Istantanea FotografaFile(const QString& file)
{
    DbAzienda db;
    const QString conn = db.ApriConnessione(file);
    Istantanea foto = FotografaTabelle(db, conn);
    db.ChiudiConnessione(conn);
    return foto;
}

QStringList TabelleCambiate(const Istantanea& prima, const Istantanea& dopo)
{
    QSet<QString> nomi(prima.keyBegin(), prima.keyEnd());
    nomi.unite(QSet<QString>(dopo.keyBegin(), dopo.keyEnd()));
    QStringList cambiate;
    for (const QString& nome : nomi)
        if (prima.value(nome) != dopo.value(nome)) cambiate << nome;
    cambiate.sort();
    return cambiate;
}
