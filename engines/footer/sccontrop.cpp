/*
 * Keeps the centre and accrual items of one account under a key that ChiaveIva builds from both
 * texts; adding, testing and fetching must build it alike.
 */
#include "engines/footer/sccontrop.h"

#include "frame/arith/chiave_iva.h"

#include <memory>

bool scControP::obCdcCompEsiste(const QString& psCentroDiCosto, const QString& psCompetenza) const
{
    return ocCdcCompetenza.Esiste(ChiaveIva(psCentroDiCosto, psCompetenza));
}

void scControP::AddCdcComp(const QString& psCentroDiCosto, const QString& psCompetenza)
{
    auto voce = std::make_unique<scControPCDCComp>();
    voce->osKey = ChiaveIva(psCentroDiCosto, psCompetenza);
    voce->osCentroDiCosto = psCentroDiCosto;
    voce->osCompetenza = psCompetenza;
    // Copied out first, since voce gives up its item in the call below.
    const QString chiave = voce->osKey;
    ocCdcCompetenza.Aggiungi(std::move(voce), chiave);
}

scControPCDCComp& scControP::ogCdcComp(const QString& psCentroDiCosto, const QString& psCompetenza) const
{
    return ocCdcCompetenza.Elemento(ChiaveIva(psCentroDiCosto, psCompetenza));
}
