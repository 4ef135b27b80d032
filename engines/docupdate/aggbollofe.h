#pragma once

#include "frame/core/contestoazienda.h"

#include <QString>
#include <cstdint>

// The stamp-duty marker of an invoice's e-invoice header (FatTestFe, added
// when missing with its key only): "SI" and the amount without sign when the
// flag is "S" and the amount is not 0 at eight decimals; otherwise an empty
// marker and no amount. A failure is shown in the error dialog and nothing
// else happens: the caller goes on. Returns false after a failure, so that
// a caller inside a transaction can roll back to its savepoint.
bool AggBolloFe(const ContestoAzienda& contesto, int16_t anno, int32_t numRif, const QString& flagBolli,
                double importo);
