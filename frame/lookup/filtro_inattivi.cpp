/*
 * Reads the setting about inactive articles and builds the filter clause that goes with it.
 */
#include "frame/lookup/filtro_inattivi.h"

#include "frame/config/configurazione.h"
#include "frame/lookup/confronti.h"

bool NoDecInattivi()
{
    // Empty means not read yet, so a setting stored as empty is read again at each call.
    static QString noDecInattivi;
    if (noDecInattivi.isEmpty())
        noDecInattivi =
            LeggiParametro(QStringLiteral("Articoli"), QStringLiteral("NoDecInattivi"), QStringLiteral("N")).toString();
    return ValeS(noDecInattivi);
}

QString ConFiltroInattivi(const QString& filtro)
{
    QString risultato = filtro;
    if (!risultato.isEmpty()) risultato += QStringLiteral(" And ");
    return risultato + QStringLiteral(" (ucase(Inattivo)<>'S') ");
}
