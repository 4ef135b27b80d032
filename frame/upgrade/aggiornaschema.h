#pragma once

#include "platform/util/dialetto.h"

#include <QSqlDatabase>
#include <QStringList>
#include <functional>

// Adds to the open company `db` the elements it lacks (PezziMancanti), each
// with the statements of the program's schema, all in one transaction: on
// any failure nothing is added and ErroreRuntime names the element and the
// server's text. An index whose table the company does not have is refused
// before anything is written. `avanza` is told each element, with what it
// is for, before its statement runs (an index on a large table takes a
// while). Returns one
// Italian line per element added; empty when nothing was missing.
QStringList AggiornaSchema(QSqlDatabase& db, Dialetto dialetto,
                           const std::function<void(const QString&)>& avanza = nullptr);
