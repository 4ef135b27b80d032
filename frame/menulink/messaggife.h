#pragma once

#include <QString>
#include <QVariant>

// The texts that show the outcome of electronic-invoice sending reported by
// the menu ("FEInvio", "FEAttesa", "FEInfo"); the parameter is the menu's
// array, element n being pvParam(n). An empty text means nothing is shown.
QString MessaggioFEInvio(const QVariantList& param);
QString MessaggioFEAttesa(const QVariantList& param);
QString MessaggioFEInfo(const QVariantList& param);
