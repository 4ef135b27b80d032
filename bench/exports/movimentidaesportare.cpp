/*
 * Builds the SQL filter on the transit movements and matches stored codes whatever their case.
 */
#include "bench/exports/movimentidaesportare.h"

#include "platform/util/utilcomuni.h"

namespace EsportazioniSemplici {

QString MovimentiDaEsportare(const ContestoAzienda& contesto, const QDate& finoA)
{
    // The leading blank lets the text follow straight on a From clause.
    return QStringLiteral(" Where MovPnTesFatt.Trasferito Is Null And MovPnTesFatt.DataDoc <= ")
           + UtilComuni::ValoreSql(finoA, TipoData, contesto.dialetto);
}

bool StessoCodice(const QString& valore, const char* codice)
{
    return valore.compare(QLatin1String(codice), Qt::CaseInsensitive) == 0;
}

}  // namespace EsportazioniSemplici
