#pragma once

#include <QString>

// Company parameters and personal settings that the money arithmetic reads.
// The start-up loads them once; the values here are the ones it applies when
// a parameter is empty, so the helpers also work before start-up has run.
inline QString gsArrotIvaEuro = QStringLiteral("A");  // personal "Tutti"/"ArrotIvaEuro": "S" rounds VAT away from zero
inline QString gsMonetaDitta = QStringLiteral("Euro");        // "Ditta.Moneta": company currency code
inline QString gsCodLira = QStringLiteral("L.");              // "Ditta.CodLira"
inline QString gsCodEuro = QStringLiteral("Euro");            // "Ditta.CodEuro"
inline QString gsOperCambio = QStringLiteral("/");            // "Ditta.OperCambio": operator of the lira rate
inline QString gsCambioLiraEuro = QStringLiteral("1936,27");  // "Ditta.CambioLiraEuro": lire per euro, decimal comma
inline int giDecImportiLire = 0;                              // Monete.NumDec of gsCodLira
inline int giDecImportiEuro = 2;                              // Monete.NumDec of gsCodEuro
inline int giDecImportiDitta = 0;  // amount decimals of the company currency (of the lira or of the euro)
inline int giNumDecQta = 0;        // "Mag.NumDecQta": decimals of quantities
inline int giNumDecQtaIni = 0;     // "Mag.NumDecQta" as first read
inline int giDecPrezziLire = 0;    // Monete.NumDecGest of gsCodLira: unit-price decimals of the lira
inline int giDecPrezziEuro = 0;    // Monete.NumDecGest of gsCodEuro: unit-price decimals of the euro
inline int giDecPrezziDitta = 0;   // unit-price decimals of the company currency
inline QString gsGesArtFor;        // "Mag.GesArtFor": "S" keeps the suppliers' last purchase data of the articles
inline bool gbArrUnitIntermedio = false;  // personal "ArrUnitIntermedio" = "S": intermediate unit values rounded
