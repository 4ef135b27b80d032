#pragma once

#include <QStringList>

// Runs the statements of a purge on the company database in one transaction:
// either every statement takes effect or, on an error, none does and the
// error goes on to the caller (naming also a rollback that failed).
void EseguiInTransazione(const QStringList& istruzioni);
