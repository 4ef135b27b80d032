#pragma once

struct ContestoAzienda;

// Transactions of the company database, as the engines begin, commit and
// roll back each unit of work, on the database and connection of `contesto`.
// On a SQL Server connection the isolation level follows: dirty reads inside
// a transaction, committed reads after it. A company without a database
// raises ErroreRuntime 3420; a begin, commit or rollback that fails raises
// ErroreRuntime to the caller.
void IniziaTransazione(const ContestoAzienda& contesto);
void ConfermaTransazione(const ContestoAzienda& contesto);
void AnnullaTransazione(const ContestoAzienda& contesto);
