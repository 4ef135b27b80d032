#pragma once

#include <QString>

class DbAzienda;

// The rows of every table of the company, as "table=count" joined by blanks
// in the order of the table names: two copies that hold the same rows give
// the same text.
QString ConteggiTabelle(DbAzienda& db, const QString& conn);
