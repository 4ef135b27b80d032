#pragma once

#include <QString>
#include <QVariant>

// Codes, flags and currency codes of the documents are compared without
// regard to case, as the company database compares them.
inline bool Uguale(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

inline bool Uguale(const QVariant& a, const QString& b)
{
    return Uguale(a.toString(), b);
}

// An empty text that is stored as such, not as Null.
inline QString TestoVuoto()
{
    return QStringLiteral("");
}
