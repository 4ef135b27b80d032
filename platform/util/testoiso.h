#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// The date as "yyyy-MM-dd" and, with a time, "yyyy-MM-dd HH:mm:ss", as
// QDate::toString writes them, without its calendar and locale machinery
// (years 1 to 9999 by hand, any other through Qt).
QString TestoIso(const QDate& data, const QTime* ora = nullptr);
