#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

class DbAzienda;

// The reads of the master tables (price lists, promotions, discount tables,
// zones) during a run: the first row of a query, kept by the query's text
// (and the columns read, or the values bound) for the rest of the run, since the run never writes what it reads there.
// A read that fails leaves the caller's transaction usable: the connection
// takes back a failed statement on both engines, without a savepoint of the
// read's own (two more round trips a read on a server).
class LetturaAnagrafiche {
public:
    LetturaAnagrafiche(DbAzienda& db, const QString& connessione) : m_db(db), m_connessione(connessione) {}

    // The columns named (read as RecDat::Value reads them) of the first row
    // of `sql`; nothing when the query has no row. Failures raise ErroreRuntime.
    std::optional<QVariantList> Prima(const QString& sql, const QStringList& colonne);
    // The first row of `sql` with its placeholders bound to `valori` in
    // order, its columns by position as the driver gives them; kept by the
    // text and the values. The statement stays prepared on the connection, so
    // that a server plans a lookup once per shape.
    std::optional<QVariantList> PrimaConValori(const QString& sql, const QList<QVariant>& valori);

    // The answer of a lookup read beforehand with others (a page of rows at
    // once), under the key of its text and values: PrimaConValori then gives
    // it without asking the database. `Conosce` tells whether a lookup's
    // answer is already kept.
    static QByteArray Chiave(const QString& sql, const QList<QVariant>& valori);
    // The key of a lookup of Prima.
    static QByteArray Chiave(const QString& sql, const QStringList& colonne);
    bool Conosce(const QByteArray& chiave) const { return m_memoria.contains(chiave); }
    void Ricorda(const QByteArray& chiave, std::optional<QVariantList> riga) { Tieni(chiave, std::move(riga)); }

private:
    void Tieni(const QByteArray& chiave, std::optional<QVariantList> riga);

    DbAzienda& m_db;
    QString m_connessione;
    QHash<QByteArray, std::optional<QVariantList>> m_memoria;  // by a digest of the text
};
