#pragma once

#include <QString>

class RecDat;

// Tells the user that the article of the open recordset `nome` has a
// promotional price, when its MessProm is "S".
void MessaggioPromozione(RecDat& recDat, const QString& nome);
