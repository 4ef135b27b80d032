/*
 * Turns a column type as the catalogue spells it into the program's type code and storage kind, by
 * comparing the upper-cased name without its length against one family of names after another; a
 * name that no family claims counts as Text.
 */
#include "platform/data/tipocolonna.h"

#include <QStringList>

TipoColonna InterpretaTipo(const QString& dichiarato)
{
    const QString t = dichiarato.trimmed().toUpper();
    // The length is cut off, so that "NUMERIC(19,4)" compares as NUMERIC; conLunghezza keeps the
    // one fact needed later, that a parenthesis was there.
    const QString base = t.section(u'(', 0, 0).trimmed();
    const bool conLunghezza = t.contains(u'(');

    if (base == QLatin1String("DATE")) return {7, Memoria::Data};
    // Prefixes let "timestamp without time zone" match. DATE is compared whole above, or DATETIME
    // would lose its time of day.
    if (base.startsWith(QLatin1String("TIMESTAMP")) || base.startsWith(QLatin1String("DATETIME"))
        || base == QLatin1String("SMALLDATETIME") || base.startsWith(QLatin1String("TIME")))
        return {7, Memoria::DataOra};
    if (base == QLatin1String("SMALLINT") || base == QLatin1String("TINYINT") || base == QLatin1String("INT2"))
        return {2, Memoria::Intero};
    if (base == QLatin1String("INT") || base == QLatin1String("INTEGER") || base == QLatin1String("BIGINT")
        || base == QLatin1String("INT4") || base == QLatin1String("INT8") || base == QLatin1String("MEDIUMINT"))
        return {3, Memoria::Intero};
    if (base == QLatin1String("REAL") || base == QLatin1String("FLOAT4")) return {4, Memoria::Reale};
    if (base.startsWith(QLatin1String("DOUBLE")) || base == QLatin1String("FLOAT") || base == QLatin1String("FLOAT8"))
        return {5, Memoria::Reale};
    if (base == QLatin1String("NUMERIC") || base == QLatin1String("DECIMAL") || base == QLatin1String("MONEY")
        || base == QLatin1String("SMALLMONEY"))
        return {6, Memoria::Decimale};
    if (base == QLatin1String("BOOLEAN") || base == QLatin1String("BOOL") || base == QLatin1String("BIT"))
        return {11, Memoria::Booleano};
    if (base == QLatin1String("TEXT") || base == QLatin1String("NTEXT") || base == QLatin1String("CLOB")
        || base == QLatin1String("MEMO"))
        return {conLunghezza ? 8 : 12, Memoria::Testo};
    return {8, Memoria::Testo};
}
