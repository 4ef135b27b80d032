#pragma once

#include <QString>

class DbAzienda;

// The rows of every table of the company, as "table=count" joined by blanks
// in the order of the table names: two copies that hold the same rows give
// the same text.
QString ConteggiTabelle(DbAzienda& db, const QString& conn);

// The entries of `conteggi` that `attesi` does not hold: the tables whose
// rows differ, with the count of `conteggi`.
QString DifferenzeConteggi(const QString& conteggi, const QString& attesi);

// True when `conteggi` equals `attesi`; else a fault of the benchmark
// (DifettoBench): "<cosa>: righe diverse dal riferimento (<riferimento>):
// …", with the tables that differ on both sides.
bool ConfrontaConteggi(const QString& cosa, const QString& conteggi, const QString& riferimento, const QString& attesi);
