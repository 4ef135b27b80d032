#include "jobs/recovery/run/puntoripresacontab.h"

#include "frame/locks/giornale.h"

QString PuntoRipresaContab(const QString& fase)
{
    for (const char16_t* transito : {u"1", u"2", u"3"})
        if (StessoCodice(fase, QString::fromUtf16(transito))) return QStringLiteral("1");
    for (const char16_t* scadenze : {u"4", u"5"})
        if (StessoCodice(fase, QString::fromUtf16(scadenze))) return QStringLiteral("5");
    if (StessoCodice(fase, QStringLiteral("6"))) return QStringLiteral("6");
    return QString();
}
