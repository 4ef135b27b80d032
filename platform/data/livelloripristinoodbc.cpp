#include "platform/data/livelloripristinoodbc.h"

#include "platform/data/attributiodbc.h"

QString ConLivelloRipristinoOdbc(const QString& stringa)
{
    bool postgres = false;
    for (const AttributoOdbc& a : AttributiOdbc(stringa)) {
        // The protocol and its level, under its name or the driver's short one.
        if (a.nome == QLatin1String("PROTOCOL") || a.nome == QLatin1String("A1")) return stringa;
        if (a.nome == QLatin1String("DRIVER")) postgres = DriverPostgres(a.valore);
    }
    if (!postgres) return stringa;
    return ConAttributoOdbc(stringa, QStringLiteral("Protocol=7.4-0"));
}
