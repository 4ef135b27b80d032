#pragma once

#include "engines/footer/importiiva.h"

#include <QString>

// One cost centre and accrual period under a counter-account of a VAT line.
struct scControPCDCComp : ImportiIva {
    QString osKey;  // "C" + centre + "D" + accrual
    QString osCentroDiCosto;
    QString osCompetenza;
};
