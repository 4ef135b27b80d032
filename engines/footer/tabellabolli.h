#pragma once

#include "engines/footer/utilpiede.h"
#include "platform/util/currency.h"

#include <QString>
#include <array>

class RecDat;
struct ContestoAzienda;

// The stamp amounts of one currency family (euro, or lire).
struct ImportiBollo {
    Currency maxNoBollo;                  // no stamp on exempt documents up to this amount
    Currency bolloEsente;                 // stamp on exempt documents
    Currency arrotond;                    // rounding step of the stamp on bills
    std::array<Currency, 5> scaglione{};  // bank-receipt brackets: upper limits (Null: none)
    std::array<Currency, 5> bollo{};      // bank-receipt brackets: stamp
};

// The first row of the stamp-duty table TaBolli with the VAT code of the
// stamp. A calculator reads it once, at its first document that needs it, as
// the program reads its other settings tables once per run: a run computes
// thousands of footers over the same table.
struct TabellaBolli {
    bool presente = false;  // the table has a row
    QString codEseBollo;
    QString gruppo;
    QString mastro;
    QString conto;
    Currency percBolloTratte;
    ImportiBollo euro;
    ImportiBollo lire;
    Piede::AttributiIva iva;  // of codEseBollo
};

// Reads the table of the company `contesto` through the recordset manager.
TabellaBolli LeggiTabellaBolli(const ContestoAzienda& contesto, RecDat& rs);
