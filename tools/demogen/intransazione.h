#pragma once

#include "platform/util/dialetto.h"
#include "tools/demogen/scrittura.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

// Runs `lavoro` with a writer on `db` inside one transaction: committed when
// it returns, rolled back when it throws (the exception goes on). A begin or
// commit the driver refuses raises ErroreRuntime with its text and `fonte`.
void InTransazione(QSqlDatabase& db, Dialetto dialetto, const QString& fonte,
                   const std::function<void(Scrittura&)>& lavoro);
