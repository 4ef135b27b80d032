#pragma once

#include <QString>

class RecDat;

// Tells the user that the article of the open recordset `nome` has a
// promotional price, when its MessProm is "S".
void MessaggioPromozione(RecDat& recDat, const QString& nome);

// The same notice for a promotion described by `descrizione`, for a caller
// that announces again a promotion it has already read.
void AnnunciaPromozione(const QString& descrizione);

// The notice of the price helpers and of the price recalculation: `testo`
// in a wide box with one "&Ok" button, without a sound.
void AvvisoPrezzi(const QString& testo);
