#pragma once

#include "platform/util/dialetto.h"

#include <QSqlDatabase>
#include <QString>

// For a job that cannot run without a table a company made by an earlier
// version may lack (one of PezziAzienda): raises ErroreRuntime 3078 when the
// company has no such table, with a message that names the upgrade command
// and the company file (not a data source's connect string, which may hold a
// password).
void RichiediTabella(const QSqlDatabase& db, Dialetto dialetto, const QString& tabella);
