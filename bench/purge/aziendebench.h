#pragma once

#include "platform/util/dialetto.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class DbAzienda;

// The generated company of the benchmark on one database engine, and fresh
// copies of it, one for each run being timed.
class AziendaBench {
public:
    virtual ~AziendaBench() = default;
    virtual QString Motore() const = 0;
    virtual Dialetto DialettoAzienda() const = 0;
    // Creates a company with the schema and what `scrivi` writes on its
    // connection. On PostgreSQL the tables are analysed once, as on a live
    // company, so that every copy plans with the same statistics whenever
    // the autovacuum comes round.
    void CreaCon(const std::function<void(DbAzienda& db, const QString& conn)>& scrivi);
    // A copy of the company under `nome`: what DbAzienda opens.
    virtual QString Copia(const QString& nome) = 0;
    // Removes the copy `nome`, closed by then.
    virtual void Rilascia(const QString& nome) = 0;

protected:
    // The name DbAzienda opens for the company being created.
    virtual QString NuovaBase() = 0;
};

// A SQLite file in a temporary folder.
std::unique_ptr<AziendaBench> AziendaSqlite();
// Databases of the PostgreSQL server of the connect string, dropped at the end.
std::unique_ptr<AziendaBench> AziendaPostgres(const QString& stringaServer);
