#pragma once

#include "frame/core/contestoazienda.h"

#include <QString>
#include <cstdint>

class RecDat;

// The recordsets of an invoice that the update routines read, opened as the
// recovery of interrupted invoice jobs hands them over; each returns the
// name of the recordset in `rs`.

// The header joined with its document type and currency, standing on the invoice (updatable).
QString ApriTestataFattura(RecDat& rs, const ContestoAzienda& contesto, int16_t anno, int32_t numRif);
// The rows joined with their level rows, articles and VAT codes, in row and level order.
QString ApriRigheFattura(RecDat& rs, const ContestoAzienda& contesto, int16_t anno, int32_t numRif);
