#pragma once

#include "tests/support/stampatesti.h"

#include <QString>
#include <QStringList>
#include <ostream>

// Lists of texts as GoogleTest shows them in a failure.
inline void PrintTo(const QStringList& testi, std::ostream* os)
{
    *os << '{' << testi.join(QStringLiteral(", ")).toStdString() << '}';
}
