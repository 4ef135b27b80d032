#pragma once

#include <QString>
#include <ostream>

// Texts in GoogleTest's failure reports as they read, not as bytes.
inline void PrintTo(const QString& testo, std::ostream* os)
{
    *os << '"' << testo.toStdString() << '"';
}
