#pragma once

#include "platform/data/valoridb.h"
#include "platform/util/dialetto.h"

#include <QSqlRecord>
#include <QVariant>
#include <memory>

class EsecuzioneOdbc;
class IstruzioneSqlite;
class LettoreOdbc;
class QSqlQuery;

// The rows of a statement the connection ran, read forward: from its own
// SQLite statement, or from a Qt query on the other databases (through ODBC,
// from the query's statement handle: see LettoreOdbc), or from a kept ODBC
// statement run again on its handle (EsecuzioneOdbc). Close it once read:
// the connection runs the statement again for the next of its shape.
class Risultato {
public:
    Risultato() = default;
    Risultato(std::shared_ptr<QSqlQuery> query, Dialetto dialetto);
    explicit Risultato(std::shared_ptr<IstruzioneSqlite> istruzione);
    explicit Risultato(std::shared_ptr<EsecuzioneOdbc> esecuzione);

    // Moves to the next row: false past the last one. A row the database
    // fails to give raises ErroreRuntime rather than ending the rows.
    bool Avanza();
    // The value of a column of the current row, as the driver gives it.
    QVariant Valore(int indice) const;
    // The program's value of a column of the current row (see ValoreLetto);
    // a Null of SQLite is known without building the driver's value.
    QVariant Letto(int indice, Lettura modo) const;
    // The columns, as the driver describes them.
    QSqlRecord Record() const;
    // The records the statement changed.
    long RigheToccate() const;
    void Chiudi();
    // The kept ODBC statement the rows come from, where they come from one.
    EsecuzioneOdbc* Esecuzione() const { return m_esecuzione.get(); }

private:
    std::shared_ptr<QSqlQuery> m_query;
    std::shared_ptr<LettoreOdbc> m_odbc;
    std::shared_ptr<EsecuzioneOdbc> m_esecuzione;
    Dialetto m_dialetto = Dialetto::Sqlite;
    std::shared_ptr<IstruzioneSqlite> m_istruzione;
};
