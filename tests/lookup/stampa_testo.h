#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

// Texts as GoogleTest shows them in a failure.
inline void PrintTo(const QString& testo, std::ostream* os)
{
    *os << '"' << testo.toStdString() << '"';
}

inline void PrintTo(const QStringList& testi, std::ostream* os)
{
    *os << '{' << testi.join(QStringLiteral(", ")).toStdString() << '}';
}
