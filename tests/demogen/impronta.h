#pragma once

#include <QByteArray>
#include <QSqlDatabase>

// A digest of every row the demo generator writes, independent of the
// backend and of the order rows come back in: dates as ISO texts, numbers as
// exact decimals, Null distinct from an empty text.
QByteArray ImprontaAzienda(QSqlDatabase& db);
