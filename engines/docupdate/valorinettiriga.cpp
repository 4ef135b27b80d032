/*
 * Derives the net values of a document row: VAT leaves total, lire and euro, each with its own
 * decimals, and the unit value is then computed from the net total.
 */
#include "engines/docupdate/valorinettiriga.h"

#include "engines/docupdate/codici.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/arith/iva.h"
#include "platform/util/utilcomuni.h"

bool ScorporaRiga(const QString& prezziIvati, const QString& tipoIva)
{
    return Uguale(prezziIvati, QStringLiteral("S")) && (tipoIva == QLatin1String("0") || tipoIva == QLatin1String("1"));
}

ValoriNetti CalcValoriNettiRiga(double qta, const QString& tipoIva, double aliquota, const QString& prezziIvati,
                                int numDec, int numDecGest, const QVariant& valTotale, const QVariant& valLire,
                                const QVariant& valEuro)
{
    ValoriNetti valori;
    valori.totale = UtilComuni::ConvDouble(valTotale);
    valori.lire = UtilComuni::ConvDouble(valLire);
    valori.euro = UtilComuni::ConvDouble(valEuro);
    if (ScorporaRiga(prezziIvati, tipoIva)) {
        valori.totale = ScorporaIva(valori.totale, aliquota, numDec);
        valori.lire = ScorporaIva(valori.lire, aliquota, giDecImportiLire);
        valori.euro = ScorporaIva(valori.euro, aliquota, giDecImportiEuro);
    }
    // Dividing after VAT is out makes the unit value net as well. A total of 244 at 22% becomes
    // 200; over a quantity of 3, with two decimals, it is cut to 66.66, not rounded to 66.67.
    valori.unitario = qta == 0 ? valori.totale
                               : UtilComuni::ArrotondaValore(valori.totale / qta, QStringLiteral("T"), 1, -numDecGest);
    return valori;
}
