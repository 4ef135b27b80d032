#pragma once

#include "platform/data/nomeci.h"
#include "platform/data/tipocolonna.h"
#include "platform/util/dialetto.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <memory>

// One column of a table, in the table's definition order.
struct ColonnaCatalogo {
    QString nome;  // as the database spells it
    // As the schema that made the table spells it, for what users read: PostgreSQL folds the unquoted
    // names of its DDL to lower case, and the schema records their spelling in the table's comment
    // (grafiacolonne.h); elsewhere, and for a column the comment does not name, `nome`.
    QString grafia;
    TipoColonna tipo;
    bool chiave = false;
};

// The definition of one table: its columns in order and its key (the primary
// key, or failing that its first unique key).
struct Tabella {
    QString nome;  // as the database spells it
    QList<ColonnaCatalogo> colonne;
    QList<int> chiave;  // indexes into colonne, in key order
    QHash<NomeCI, int> indice;

    int IndiceColonna(const QString& colonna) const { return indice.value(NomeCI(colonna), -1); }
};

// The catalogue of one connection, read once per table and kept until a
// statement changes the schema.
class Catalogo {
public:
    // `db` must outlive the catalogue (both belong to one connection).
    Catalogo(const QSqlDatabase& db, Dialetto dialetto);

    // The table's definition; null when the database has no such table.
    std::shared_ptr<const Tabella> TabellaDi(const QString& nome);
    void Svuota() { m_tabelle.clear(); }

private:
    std::shared_ptr<const Tabella> LeggiSqlite(const QString& nome);
    std::shared_ptr<const Tabella> LeggiSchemaInformativo(const QString& nome);

    const QSqlDatabase& m_db;
    Dialetto m_dialetto;
    QHash<NomeCI, std::shared_ptr<const Tabella>> m_tabelle;
};
