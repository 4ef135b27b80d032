#pragma once

#include <QStringList>

// Runs the delete statements of a purge on the company database in one
// transaction: either every statement takes effect or, on an error, none
// does and the error goes on to the caller.
void EseguiInTransazione(const QStringList& istruzioni);
