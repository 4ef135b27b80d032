/*
 * Gives access to the amounts of one VAT line by account and by centre and accrual item, and keeps
 * its goods totals by discount level. AddControP creates an account together with its first item,
 * and AddCdcComp adds further items to it. PrepMerceSco must make room for a level before
 * odMerceSco can store it.
 */
#include "engines/footer/sciva.h"

#include "platform/util/errore.h"

#include <memory>

namespace {

[[noreturn]] void FuoriIntervallo(int16_t livello)
{
    throw ErroreRuntime(9, QStringLiteral("Indice non compreso nell'intervallo: livello di sconto %1").arg(livello),
                        QStringLiteral("Riepilogo IVA"));
}

}  // namespace

scIva::scIva() : mdMerceSco(1, 0.0) {}

bool scIva::obCdcCompEsiste(const QString& psConto, const QString& psCentroDiCosto, const QString& psCompetenza) const
{
    return ogControp(psConto).obCdcCompEsiste(psCentroDiCosto, psCompetenza);
}

void scIva::AddControP(const QString& psConto, const QString& psCentroDiCosto, const QString& psCompetenza)
{
    auto conto = std::make_unique<scControP>();
    conto->osConto = psConto;
    conto->AddCdcComp(psCentroDiCosto, psCompetenza);
    ocCollControPte.Aggiungi(std::move(conto), psConto);
}

void scIva::AddCdcComp(const QString& psConto, const QString& psCentroDiCosto, const QString& psCompetenza)
{
    ogControp(psConto).AddCdcComp(psCentroDiCosto, psCompetenza);
}

scControPCDCComp& scIva::ogCdcComp(const QString& psControP, const QString& psCentroDiCosto,
                                   const QString& psCompetenza) const
{
    return ogControp(psControP).ogCdcComp(psCentroDiCosto, psCompetenza);
}

void scIva::PrepMerceSco(int16_t piIndSconto)
{
    if (piIndSconto <= oiNumSconti) return;
    // The first call fills the levels with 0; a later one copies the last level into the new ones.
    // Going from 1 to 3 with level 1 at 90 sets levels 2 and 3 to 90.
    if (oiNumSconti == 0)
        mdMerceSco.assign(static_cast<size_t>(piIndSconto) + 1, 0.0);
    else
        mdMerceSco.resize(static_cast<size_t>(piIndSconto) + 1, mdMerceSco[static_cast<size_t>(oiNumSconti)]);
    oiNumSconti = piIndSconto;
}

void scIva::odMerceSco(int16_t piIndSconto, double pdImpScontato)
{
    if (piIndSconto < 0 || piIndSconto > oiNumSconti) FuoriIntervallo(piIndSconto);
    mdMerceSco[static_cast<size_t>(piIndSconto)] = pdImpScontato;
}

double scIva::odMerceSco(int16_t piIndSconto) const
{
    // A level beyond those prepared gives odMerce instead of an error.
    if (oiNumSconti == 0 || piIndSconto > oiNumSconti) return odMerce.toDouble();
    if (piIndSconto < 0) FuoriIntervallo(piIndSconto);
    return mdMerceSco[static_cast<size_t>(piIndSconto)];
}

// Returns a reference, so callers add in place. Account and item are separate amounts:
// RiportaConti calls this twice to update both.
Currency& scIva::ImportoCP(Currency ImportiIva::*membro, const QString& psConto, bool pbConto,
                           const QString& psCentroDiCosto, const QString& psCompetenza) const
{
    scControP& conto = ogControp(psConto);
    if (pbConto) return conto.*membro;
    return conto.ogCdcComp(psCentroDiCosto, psCompetenza).*membro;
}
