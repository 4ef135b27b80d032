#pragma once

#include "platform/data/mappacolonne.h"
#include "platform/util/dialetto.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <memory>

class Catalogo;
class ComandiOdbc;
class EsecuzioneOdbc;
class IstruzioneSqlite;
struct sqlite3;

// A query on `db` as the connection runs every one, as written or kept
// prepared: forward only, numbers read exactly; both are set before the
// query is prepared, since a driver fixes its cursor when it prepares.
std::shared_ptr<QSqlQuery> NuovaQuery(const QSqlDatabase& db);

// What a connection keeps of the statements it ran, so that the thousands of
// statements of a run that differ only in their values are parsed and
// mapped once: the statements kept prepared by their text (Qt's, or
// SQLite's own where the connection runs them on SQLite itself), the texts
// SQLite cannot prepare, and the column map of each shape of query. Each
// table holds 512 at most, emptied when full. The connection empties them
// when the schema changes (Svuota), and ends them before it closes: SQLite
// does not close a database that still has statements.
class IstruzioniTenute {
public:
    // For the connection on `db`, with its catalogue, both of which must
    // outlive these; `sqlite`: the handle its statements run on, null where they run
    // on Qt's.
    IstruzioniTenute(const QSqlDatabase& db, sqlite3* sqlite, Catalogo& catalogo, Dialetto dialetto);
    ~IstruzioniTenute();
    IstruzioniTenute(const IstruzioniTenute&) = delete;
    IstruzioniTenute& operator=(const IstruzioniTenute&) = delete;

    // A statement kept prepared by Qt's driver; once Qt's ODBC driver ran
    // it, also the way to run it again straight on its handle.
    struct Tenuta {
        std::shared_ptr<QSqlQuery> query;
        std::shared_ptr<EsecuzioneOdbc> diretta;
    };
    // The statement kept prepared for `sql`; raises the driver's error when it cannot be prepared.
    Tenuta& Preparata(const QString& sql);
    // The kept SQLite statement of that text, ready to run (a new one, not
    // kept, when the kept one is still being read; `tenuta` tells which).
    // Where SQLite cannot prepare it: with `provaSoltanto` null, the text
    // remembered as such; otherwise SQLite's error is raised.
    std::shared_ptr<IstruzioneSqlite> Nativa(const QString& sql, bool provaSoltanto, bool* tenuta = nullptr);
    // The column map of a query of the shape `chiave`, text `sql`, whose
    // columns `record` describes: the one kept for the shape when its
    // columns are the same, else a new one, kept.
    std::shared_ptr<const MappaColonne> Mappa(const QSqlRecord& record, const QString& chiave, const QString& sql);
    // The handle a query written with its values last ran on through Qt's
    // ODBC driver, by the query's shape (`chiave`: the text with its values
    // taken out, none of them in the select list, so every text of the
    // shape has the same columns), to run the next text of that shape with
    // the columns described then; null where there is none or its rows are
    // still being read.
    std::shared_ptr<EsecuzioneOdbc> Testuale(const QString& chiave) const;
    void TieniTestuale(const QString& chiave, std::shared_ptr<EsecuzioneOdbc> esecuzione);
    // The handle for transaction commands on Qt's ODBC driver (made the
    // first time); null on another driver.
    ComandiOdbc* Comandi();
    // Forgets every statement and map: the schema changed.
    void Svuota();

private:
    const QSqlDatabase& m_db;
    sqlite3* m_sqlite;
    Catalogo& m_catalogo;
    Dialetto m_dialetto;
    QHash<QString, Tenuta> m_preparate;
    QHash<QString, std::shared_ptr<EsecuzioneOdbc>> m_testuali;
    QHash<QString, std::shared_ptr<IstruzioneSqlite>> m_native;
    QSet<QString> m_nonPreparabili;
    struct MappaNota {
        QSqlRecord record;
        std::shared_ptr<const MappaColonne> mappa;
    };
    QHash<QString, MappaNota> m_mappe;
    std::unique_ptr<ComandiOdbc> m_comandi;
    bool m_senzaComandi = false;  // the driver has no handle for them
};
