#pragma once

#include <QString>

class scCalcPiedeFat;
struct ContestoAzienda;

// Converts the footer `pgPiedeVal` of the company `contesto`, computed in the
// document currency psMoneta (rate pdCambio, operator psOperatore), into the
// company currency.
// In the company currency itself nothing is converted: pgPiede is set to
// point at pgPiedeVal and pdDiffCambi is left alone. Otherwise *pgPiede (the
// caller's target) is emptied and refilled: the totals and the VAT tree,
// every amount converted one by one, counter-accounts summed from their
// items; a VAT line whose counter-accounts no longer add up to its taxable
// amount adds the difference to pdDiffCambi; its VAT rest goes to its last
// counter-account and that account's first item; obForzato tells whether the
// converted VAT still follows the rate. The non-taxable pension-fund flag and
// account are copied, and odTotPagare is the total less advance, allowance,
// gifts, withholding tax and, when it is taxable, the pension-fund
// contribution, as the footer computes it.
void ConvPiedeValuta(const ContestoAzienda& contesto, scCalcPiedeFat& pgPiedeVal, scCalcPiedeFat*& pgPiede,
                     const QString& psMoneta, double pdCambio, const QString& psOperatore, double& pdDiffCambi);

// One amount in the conversion settings of the last ConvPiedeValuta: the
// euro value when the company keeps its books in euro, else the lire value.
double ConvImporto(double pdImporto);
