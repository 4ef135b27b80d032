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
// for the rest of the run, since the run never writes what it reads there.
// A read that fails leaves the caller's transaction usable: the connection
// takes back a failed statement on both engines, without a savepoint of the
// read's own (two more round trips a read on a server).
class LetturaAnagrafiche {
public:
    LetturaAnagrafiche(DbAzienda& db, const QString& connessione) : m_db(db), m_connessione(connessione) {}

    // The columns named (read as RecDat::Value reads them) of the first row
    // of `sql`; nothing when the query has no row. Failures raise ErroreRuntime.
    std::optional<QVariantList> Prima(const QString& sql, const QStringList& colonne);

private:
    DbAzienda& m_db;
    QString m_connessione;
    QHash<QByteArray, std::optional<QVariantList>> m_memoria;  // by a digest of the text
};
