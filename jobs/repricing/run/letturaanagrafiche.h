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
// (and the columns read, or the values bound), since the run never writes
// what it reads there. What is kept is bounded whatever the company's size:
// the answers are kept in two generations of at most `perGenerazione` each;
// an answer asked for again from the older one moves to the newer one, and
// when the newer one is full it becomes the older one and the answers left
// in the older one are dropped. An answer dropped is read again when asked
// for. An answer stays for at least `perGenerazione` answers kept after it,
// so that a page's lookups read beforehand are still there when its rows
// ask for them, and the few answers asked for again and again stay for the
// whole run.
// A read that fails leaves the caller's transaction usable: the connection
// takes back a failed statement on both engines, without a savepoint of the
// read's own (two more round trips a read on a server).
class LetturaAnagrafiche {
public:
    // Enough for the lookups of a page of documents read beforehand, a few megabytes in all.
    static constexpr qsizetype kPerGenerazione = 16384;

    LetturaAnagrafiche(DbAzienda& db, const QString& connessione, qsizetype perGenerazione = kPerGenerazione)
        : m_db(db), m_connessione(connessione), m_perGenerazione(perGenerazione)
    {
    }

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
    bool Conosce(const QByteArray& chiave) const { return m_recenti.contains(chiave) || m_precedenti.contains(chiave); }
    void Ricorda(const QByteArray& chiave, std::optional<QVariantList> riga) { Tieni(chiave, std::move(riga)); }

private:
    using Memoria = QHash<QByteArray, std::optional<QVariantList>>;  // by a digest of the text

    // The answer kept under `chiave`, if any; one from the older generation moves to the newer one.
    std::optional<std::optional<QVariantList>> Trova(const QByteArray& chiave);
    void Tieni(const QByteArray& chiave, std::optional<QVariantList> riga);

    DbAzienda& m_db;
    QString m_connessione;
    qsizetype m_perGenerazione;
    Memoria m_recenti;
    Memoria m_precedenti;
};
