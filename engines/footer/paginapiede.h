#pragma once

#include "engines/footer/utilpiede.h"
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
    // The line and expense rows carry the code of the VAT row they join
    // (PaginaIva, Null when none), and the attributes of each VAT code are
    // read once for the page: six columns less on every row.
    QHash<QString, Piede::AttributiIva> iva;
    QString firma;  // the tables and settings the queries were built with
};
