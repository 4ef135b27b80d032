#pragma once

#include "platform/data/valoridb.h"

#include <QSqlRecord>
#include <QVariant>
#include <memory>

class IstruzioneSqlite;
class QSqlQuery;

// The rows of a statement the connection ran, read forward: from its own
// SQLite statement, or from a Qt query on the other databases. Close it once
// read: the connection runs the statement again for the next of its shape.
class Risultato {
public:
    Risultato() = default;
    explicit Risultato(std::shared_ptr<QSqlQuery> query);
    explicit Risultato(std::shared_ptr<IstruzioneSqlite> istruzione);

    // Moves to the next row: false past the last one.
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

private:
    std::shared_ptr<QSqlQuery> m_query;
    std::shared_ptr<IstruzioneSqlite> m_istruzione;
};
