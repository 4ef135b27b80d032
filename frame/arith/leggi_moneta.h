#pragma once

#include <QString>

struct ContestoAzienda;

// The settings of a currency from the table Monete of the company: decimals of
// unit prices (NumDecGest) and of amounts (NumDec), operator of its rate and
// the Cee flag. A code missing from the table gives 2 and 2 decimals, "/" and
// "N". Returns NumDec when the amount decimals are asked for or when neither
// decimals is; NumDecGest when only the price decimals are.
int LeggiMoneta(const ContestoAzienda& contesto, const QString& moneta, int* decimaliPrezzi = nullptr,
                int* decimaliImporti = nullptr, QString* operatore = nullptr, QString* cee = nullptr);
