#pragma once

#include <QString>

// Company parameters and personal settings that the money arithmetic reads.
// The start-up loads them once; the values here are the ones it applies when
// a parameter is empty, so the helpers also work before start-up has run.
inline QString gsArrotIvaEuro = QStringLiteral("A");      // personal "Tutti"/"ArrotIvaEuro": "S" rounds VAT away from zero
inline QString gsMonetaDitta = QStringLiteral("Euro");    // "Ditta.Moneta": company currency code
inline QString gsCodLira = QStringLiteral("L.");          // "Ditta.CodLira"
inline QString gsCodEuro = QStringLiteral("Euro");        // "Ditta.CodEuro"
inline QString gsOperCambio = QStringLiteral("/");        // "Ditta.OperCambio": operator of the lira rate
inline QString gsCambioLiraEuro = QStringLiteral("1936,27");  // "Ditta.CambioLiraEuro": lire per euro, decimal comma
inline int giDecImportiLire = 0;   // Monete.NumDec of gsCodLira
inline int giDecImportiEuro = 2;   // Monete.NumDec of gsCodEuro
inline int giDecImportiDitta = 0;  // amount decimals of the company currency (gsMonetaDitta)
inline int giNumDecQta = 0;        // "Mag.NumDecQta": decimals of quantities
inline bool gbArrUnitIntermedio = false;  // personal "ArrUnitIntermedio" = "S": intermediate unit values rounded
