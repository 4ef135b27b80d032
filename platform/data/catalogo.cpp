#include "platform/data/catalogo.h"

#include "platform/data/erroridb.h"
#include "platform/data/grafiacolonne.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

QString FonteCatalogo()
{
    return QStringLiteral("DbAzienda.Catalogo");
}

QString IdentificatoreSqlite(const QString& nome)
{
    QString t = nome;
    t.replace(u'"', QLatin1String("\"\""));
    return u'"' + t + u'"';
}

QSqlQuery Esegui(const QSqlDatabase& db, Dialetto dialetto, const QString& sql, const QString& parametro = QString())
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok;
    // Null means the statement has no parameter and runs directly; an empty but non-null string is
    // still bound.
    if (parametro.isNull()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            q.addBindValue(parametro);
            ok = q.exec();
        }
    }
    if (!ok) throw ErroreIstruzione(q, dialetto, FonteCatalogo());
    return q;
}

// The spelling of the columns that the table's comment records; the others keep their name.
void ApplicaGrafia(Tabella& tabella, const QString& commento)
{
    for (ColonnaCatalogo& c : tabella.colonne) c.grafia = c.nome;
    for (const QString& nome : GrafiaDaCommento(commento)) {
        const int i = tabella.IndiceColonna(nome);
        // The names may differ only in letter case, so a recorded spelling cannot rename a column.
        if (i >= 0 && tabella.colonne[i].nome.compare(nome, Qt::CaseInsensitive) == 0) tabella.colonne[i].grafia = nome;
    }
}

void Indicizza(Tabella& tabella)
{
    // The index holds positions, so the columns must not be reordered or inserted into after this.
    for (int i = 0; i < tabella.colonne.size(); ++i) tabella.indice.insert(NomeCI(tabella.colonne[i].nome), i);
}

void SegnaChiave(Tabella& tabella, const QStringList& colonne)
{
    // Keeps the order of the key, not of the table: for columns a, b and key (b, a), chiave
    // becomes [1, 0].
    for (const QString& nome : colonne) {
        const int i = tabella.IndiceColonna(nome);
        if (i < 0) continue;
        tabella.chiave.append(i);
        tabella.colonne[i].chiave = true;
    }
}

}  // namespace

Catalogo::Catalogo(const QSqlDatabase& db, Dialetto dialetto) : m_db(db), m_dialetto(dialetto) {}

std::shared_ptr<const Tabella> Catalogo::TabellaDi(const QString& nome)
{
    const NomeCI chiave(nome);
    auto trovata = m_tabelle.constFind(chiave);
    if (trovata != m_tabelle.constEnd()) return *trovata;
    auto tabella = m_dialetto == Dialetto::Sqlite ? LeggiSqlite(nome) : LeggiSchemaInformativo(nome);
    // A null result is stored too, so a missing table is not looked up again until Svuota. A
    // reader that throws stores nothing.
    m_tabelle.insert(chiave, tabella);
    return tabella;
}

std::shared_ptr<const Tabella> Catalogo::LeggiSqlite(const QString& nome)
{
    auto tabella = std::make_shared<Tabella>();
    QList<QPair<int, QString>> chiavePrimaria;
    QSqlQuery colonne =
        Esegui(m_db, m_dialetto, QStringLiteral("PRAGMA table_info(%1)").arg(IdentificatoreSqlite(nome)));
    while (colonne.next()) {
        ColonnaCatalogo c;
        c.nome = colonne.value(1).toString();
        c.tipo = InterpretaTipo(colonne.value(2).toString());
        tabella->colonne.append(c);
        const int posizioneChiave = colonne.value(5).toInt();
        // SQLite gives the column's 1-based position in the primary key here, and 0 for a column
        // outside it.
        if (posizioneChiave > 0) chiavePrimaria.append({posizioneChiave, c.nome});
    }
    // table_info returns no rows for an unknown table instead of failing.
    if (tabella->colonne.isEmpty()) return nullptr;
    // With no comment to apply, this only copies each name into grafia, so it can run before the
    // index exists.
    ApplicaGrafia(*tabella, QString());
    QSqlQuery nomeEsatto = Esegui(
        m_db, m_dialetto,
        QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE"),
        nome);
    // sqlite_master does not list temporary tables; for those the caller's spelling is kept.
    tabella->nome = nomeEsatto.next() ? nomeEsatto.value(0).toString() : nome;
    Indicizza(*tabella);

    QStringList chiave;
    // Rows arrive in table order, so sorting by position restores the key order: (2, a), (1, b)
    // becomes b, a.
    std::sort(chiavePrimaria.begin(), chiavePrimaria.end());
    for (const auto& [posizione, colonna] : chiavePrimaria) chiave.append(colonna);
    if (chiave.isEmpty()) {
        QSqlQuery indici =
            Esegui(m_db, m_dialetto, QStringLiteral("PRAGMA index_list(%1)").arg(IdentificatoreSqlite(nome)));
        QStringList unici;
        while (indici.next()) {
            if (indici.value(2).toInt() == 1) unici.append(indici.value(1).toString());
        }
        // Sorting by name makes the choice independent of the order in which SQLite lists the
        // indexes: of UX_B and UX_A, UX_A is used.
        std::sort(unici.begin(), unici.end());
        if (!unici.isEmpty()) {
            QSqlQuery info = Esegui(m_db, m_dialetto,
                                    QStringLiteral("PRAGMA index_info(%1)").arg(IdentificatoreSqlite(unici.first())));
            while (info.next()) chiave.append(info.value(2).toString());
        }
    }
    SegnaChiave(*tabella, chiave);
    return tabella;
}

std::shared_ptr<const Tabella> Catalogo::LeggiSchemaInformativo(const QString& nome)
{
    const QString schema =
        m_dialetto == Dialetto::SqlServer ? QStringLiteral("SCHEMA_NAME()") : QStringLiteral("current_schema()");
    // PostgreSQL: the table's comment, on every row, for the spelling of the columns.
    const QString commento =
        m_dialetto == Dialetto::Postgres
            ? QStringLiteral("obj_description(format('%I.%I', table_schema, table_name)::regclass, 'pg_class')")
            : QStringLiteral("NULL");
    auto tabella = std::make_shared<Tabella>();
    // Both dialects select four columns, the last being NULL on SQL Server, so the reading loop
    // needs no branch.
    QSqlQuery colonne =
        Esegui(m_db, m_dialetto,
               QStringLiteral("SELECT table_name, column_name, data_type, %2 FROM information_schema.columns"
                              " WHERE table_schema = %1 AND lower(table_name) = lower(?)"
                              " ORDER BY ordinal_position")
                   .arg(schema, commento),
               nome);
    QString grafia;
    while (colonne.next()) {
        tabella->nome = colonne.value(0).toString();
        ColonnaCatalogo c;
        c.nome = colonne.value(1).toString();
        c.tipo = InterpretaTipo(colonne.value(2).toString());
        tabella->colonne.append(c);
        grafia = colonne.value(3).toString();
    }
    if (tabella->colonne.isEmpty()) return nullptr;
    // Must come before ApplicaGrafia, which looks up the names from the comment through this
    // index.
    Indicizza(*tabella);
    ApplicaGrafia(*tabella, grafia);

    // The join also matches the table name, because PostgreSQL lets two tables of a schema have
    // constraints with the same name. The primary key sorts first, then unique constraints by
    // name.
    QSqlQuery chiavi =
        Esegui(m_db, m_dialetto,
               QStringLiteral("SELECT k.column_name, tc.constraint_name FROM information_schema.table_constraints tc"
                              " JOIN information_schema.key_column_usage k ON k.constraint_name = tc.constraint_name"
                              " AND k.table_schema = tc.table_schema AND k.table_name = tc.table_name"
                              " WHERE tc.table_schema = %1 AND lower(tc.table_name) = lower(?)"
                              " AND tc.constraint_type IN ('PRIMARY KEY', 'UNIQUE')"
                              " ORDER BY CASE WHEN tc.constraint_type = 'PRIMARY KEY' THEN 0 ELSE 1 END,"
                              " tc.constraint_name, k.ordinal_position")
                   .arg(schema),
               nome);
    QStringList chiave;
    QString vincolo;
    while (chiavi.next()) {
        const QString questo = chiavi.value(1).toString();
        // Only the first constraint's rows are taken: (id, pk_t), (codice, uq_t) gives the key id
        // alone.
        if (!vincolo.isNull() && questo != vincolo) break;
        vincolo = questo;
        chiave.append(chiavi.value(0).toString());
    }
    SegnaChiave(*tabella, chiave);
    return tabella;
}
