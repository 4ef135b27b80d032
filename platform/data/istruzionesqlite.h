#pragma once

#include "platform/data/valoridb.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class MappaColonne;

// One statement of an SQLite connection, prepared once and run as often as
// the program needs, with its values bound straight into SQLite. Values,
// columns and errors come out as the Qt SQLite driver gives them (integers as
// qlonglong, reals as double, texts as QString, Null as a null QString), so
// the layers above read the same whatever ran the statement; what it saves
// is Qt's work on every run: the binding by placeholder name, the copy of
// every row into a cache and the description of the columns, which is built
// here once and only checked again for the columns whose type the first row
// decides.
class IstruzioneSqlite {
public:
    // Prepares `sql` on `db`; throws ErroreRuntime when SQLite refuses it
    // (or when a second statement follows the first).
    IstruzioneSqlite(sqlite3* db, const QString& sql);
    ~IstruzioneSqlite();
    IstruzioneSqlite(const IstruzioneSqlite&) = delete;
    IstruzioneSqlite& operator=(const IstruzioneSqlite&) = delete;

    // Binds the values in order and runs the statement up to its first row
    // (a statement that changes data runs whole). Throws ErroreRuntime, with
    // the statement reset, when SQLite fails it.
    void Esegui(QList<QVariant> valori);
    // Moves to the next row: false past the last one.
    bool Avanza();
    // The value of a column of the current row.
    QVariant Valore(int indice) const;
    // The program's value of a column of the current row (see ValoreLetto),
    // the column's storage class looked at once.
    QVariant Letto(int indice, Lettura modo) const;
    int NumeroColonne() const { return m_colonne; }
    // The records the last run changed.
    long RigheToccate() const;
    // Ends the reading: the statement can run again.
    void Chiudi();
    // Run and not yet closed.
    bool InUso() const { return m_inUso; }

    // The columns of the last run as the Qt driver describes them: name,
    // table and type (for computed columns, the type of the first row's value).
    const QSqlRecord& Record() const { return m_record; }
    // The bound texts, in UTF-8, until the next run: the ASCII ones one after
    // the other in one buffer, the others each in its own.
    struct TestiLegati {
        std::string ascii;
        QList<QByteArray> altri;
    };

    // The column map of this statement's shape, kept with the record: a
    // record described again takes back the map it had before.
    std::shared_ptr<const MappaColonne> mappa;

private:
    [[noreturn]] void Fallita(int codice);
    void Finita();
    void Descrivi(bool vuoto);
    void Controlla(bool vuoto);

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    int m_colonne = 0;
    QList<QVariant> m_valori;  // the bound blobs point into these until the next run
    TestiLegati m_testi;
    bool m_inUso = false;
    bool m_primaRiga = false;  // the first row was read by Esegui and not handed out yet
    bool m_finita = false;     // the rows are over: stepping again would run the statement anew
    bool m_descritta = false;
    QSqlRecord m_record;
    QList<int> m_senzaTipo;  // columns without a declared type
    // The other descriptions the statement had, most recent first: a column
    // without declared type changes its type with the value of the first
    // row (Null, a whole number or a real for a sum), and runs that alternate
    // take back the record and map of an earlier run in place of building them.
    struct Descrizione {
        QSqlRecord record;
        std::shared_ptr<const MappaColonne> mappa;
    };
    std::vector<Descrizione> m_altre;
};
