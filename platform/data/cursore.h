#pragma once

#include "platform/data/dbazienda.h"
#include "platform/data/risultato.h"

#include <QString>
#include <QVariant>
#include <memory>

class Connessione;
class MappaColonne;

// A query read forward, one row at a time, for runs that walk more rows than
// they should hold: the values are those RecDat gives (dates as QDate,
// amounts as double), Null kept as an invalid QVariant. Columns are found by
// bare name or "Table.Column", without regard to case.
//
// Memory stays flat however many rows the query gives: SQLite steps through
// them; on PostgreSQL, whose ODBC driver would otherwise fetch the whole
// result before the first row, a SELECT is read through a server cursor
// (declared WITH HOLD, so that commits of the connection leave it open) a
// block of rows at a time.
class Cursore {
public:
    Cursore(DbAzienda& db, const QString& conn, const QString& sql);
    Cursore(std::shared_ptr<Connessione> connessione, const QString& sql);
    ~Cursore();
    Cursore(const Cursore&) = delete;
    Cursore& operator=(const Cursore&) = delete;

    // Moves to the next row; false past the last one.
    bool Avanza();
    // The index of a column; -1 when the result has none.
    int Indice(const QString& colonna) const;
    // The index of a column the query must give; error 3265 when it has none.
    int IndiceRichiesto(const QString& colonna) const;
    // The columns of the result, in order, named as the query gives them.
    int NumeroColonne() const;
    const QString& NomeColonna(int indice) const;
    // The value of a column of the current row (Null: an invalid QVariant).
    QVariant Valore(int indice) const;
    QVariant Valore(const QString& colonna) const;
    // Where the columns come from, as a recordset maps them.
    const std::shared_ptr<const MappaColonne>& Mappa() const { return m_mappa; }

private:
    // The next block of rows of the server cursor.
    void Blocco();

    std::shared_ptr<Connessione> m_connessione;
    Risultato m_righe;
    std::shared_ptr<const MappaColonne> m_mappa;
    QString m_cursoreServer;  // empty when the query is read directly
    int m_righeBlocco = 0;
};
