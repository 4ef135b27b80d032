#include "tests/support/istantanea.h"

#include "platform/data/dbazienda.h"
#include "platform/data/sessioneazienda.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

Istantanea FotografaTabelle(DbAzienda& db, const QString& conn)
{
    QSqlDatabase sql = db.Database(conn);
    Istantanea foto;
    for (const QString& tabella : sql.tables(QSql::Tables)) {
        if (TabelleDelleSessioni().contains(tabella, Qt::CaseInsensitive)) continue;
        QSqlQuery q(sql);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(tabella))) continue;
        QStringList righe;
        while (q.next()) {
            const QSqlRecord r = q.record();
            QStringList valori;
            for (int i = 0; i < r.count(); ++i)
                valori << r.fieldName(i).toLower() + u'='
                              + (r.isNull(i) ? QStringLiteral("<null>") : r.value(i).toString());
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
