#pragma once

#include "frame/arith/impostazioni_arith.h"

// The decimals and settings of the stock tests' company: euro amounts and
// prices with 2 decimals, lire with none, quantities with 2; supplier data kept.
inline void ImpostaAziendaMagazzinoProva()
{
    giNumDecQta = 2;
    giNumDecQtaIni = 2;
    giDecPrezziEuro = 2;
    giDecPrezziLire = 0;
    giDecImportiEuro = 2;
    giDecImportiLire = 0;
    giDecPrezziDitta = 2;
    giDecImportiDitta = 2;
    gsGesArtFor = QStringLiteral("S");
    gsMonetaDitta = QStringLiteral("Euro");
}
