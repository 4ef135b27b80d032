#pragma once

#include <QString>

// The resume point of an invoice's stored posting phase, as the recovery
// maps it: "1"/"2"/"3" -> "1", "4"/"5" -> "5", "6" -> "6".
inline QString PuntoDiRipresa(const QString& fase)
{
    if (fase == u"1" || fase == u"2" || fase == u"3") return QStringLiteral("1");
    if (fase == u"4" || fase == u"5") return QStringLiteral("5");
    return QStringLiteral("6");
}
