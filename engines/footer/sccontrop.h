#pragma once

#include "engines/footer/collezionechiavi.h"
#include "engines/footer/importiiva.h"
#include "engines/footer/sccontropcdccomp.h"

#include <QString>

// One counter-account (revenue or cost account) of a VAT line, with its
// cost-centre and accrual items.
class scControP : public ImportiIva {
public:
    QString osConto;  // the account as one text; its key in the VAT line
    CollezioneChiavi<scControPCDCComp> ocCdcCompetenza;

    QString& osIndex() { return osConto; }
    bool obCdcCompEsiste(const QString& psCentroDiCosto, const QString& psCompetenza) const;
    void AddCdcComp(const QString& psCentroDiCosto, const QString& psCompetenza);
    scControPCDCComp& ogCdcComp(const QString& psCentroDiCosto, const QString& psCompetenza) const;
};
