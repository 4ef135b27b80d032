#pragma once

#include <QString>
#include <QVariant>

// The values a stock movement row carries for a document row.
struct ValoriNetti {
    double unitario = 0;
    double totale = 0;
    double lire = 0;
    double euro = 0;
};

// The document row's total, lire and euro values, without VAT when the
// prices include it ("S") and the VAT type is "0" or "1"; the unit value is
// that total divided by the quantity, cut (mode "T") to the unit-price
// decimals, or the total itself for a quantity of 0. The row's own unit value
// is never used, so a discounted row gets its discounted unit value.
ValoriNetti CalcValoriNettiRiga(double qta, const QString& tipoIva, double aliquota, const QString& prezziIvati,
                                int numDec, int numDecGest, const QVariant& valTotale, const QVariant& valLire,
                                const QVariant& valEuro);

// True when the VAT of a row is removed from its values.
bool ScorporaRiga(const QString& prezziIvati, const QString& tipoIva);
