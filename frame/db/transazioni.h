#pragma once

#include <QString>

class DbAzienda;

// Transactions of the company database, as the engines begin, commit and
// roll back each unit of work. `db` is the database object (the company
// database ggDb when null) and `connessione` its connection (gsNomeConn when
// blank). On a SQL Server connection the isolation level follows: dirty
// reads inside a transaction, committed reads after it. A begin, commit or
// rollback that fails raises ErroreRuntime to the caller.
void IniziaTransazione(DbAzienda* db = nullptr, const QString& connessione = QString());
void ConfermaTransazione(DbAzienda* db = nullptr, const QString& connessione = QString());
void AnnullaTransazione(DbAzienda* db = nullptr, const QString& connessione = QString());
