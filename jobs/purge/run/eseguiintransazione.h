#pragma once

#include <QStringList>
#include <functional>

struct ContestoAzienda;

// Runs `lavoro` on the company database in one transaction: committed when
// it returns true, rolled back when it returns false (the result returned);
// on an error nothing takes effect and the error goes on to the caller
// (naming also a rollback that failed).
bool EseguiInTransazione(const ContestoAzienda& contesto, const std::function<bool()>& lavoro);

// Runs the statements of a purge in one transaction: either every statement
// takes effect or, on an error, none does and the error goes on.
void EseguiInTransazione(const ContestoAzienda& contesto, const QStringList& istruzioni);
