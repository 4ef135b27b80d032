#pragma once

#include "platform/data/recdat.h"

#include <QHash>
#include <QString>
#include <array>
#include <utility>

// The rows of a page of documents, read by scCalcPiedeFat::LeggiPagina: the
// header, line and expense rows (parts 0, 1 and 2) of every document of the
// page, and where each document's rows lie in each part.
struct PaginaPiede {
    RecDat righe;
    std::array<QString, 3> parti;  // the recordset of each part in `righe`
    // By document (year × 2^32 + number): the rows [from, to) of each part.
    QHash<qint64, std::array<std::pair<long, long>, 3>> documenti;
    QString firma;  // the tables and settings the queries were built with
};
