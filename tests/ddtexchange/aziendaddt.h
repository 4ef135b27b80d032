#pragma once

#include "tests/exports/support/aziendaesportazioni.h"

#include <QMap>

// The export company with DDTs, an article with levels and the level codes:
//   2024/1  15/03/2024, printed, "FT", customer 06 01 000001, a two-line Nota
//           with "€" and "§", Null transport dates, two expenses (Riga 2, then
//           1), row 1 article "ART1" with three level rows, row 2 a description
//           row with a negative amount, an additional column per table
//   2024/2  16/03/2024, printed, expenses but no detail row (never written)
//   2024/3  17/03/2024, printed, one row, held by a DDT job (LockGest "D")
//   2024/4  20/04/2024, not printed, one row
//   2023/9  10/12/2023, invoiced, one row, already transferred
// Masters for the import: article "ART1" (level groups "TG", "CO"), level
// codes "TG" S/M/L and "CO" ROSSO/BLU, unit "PZ", expense "TR", VAT "22".
class SuDdt : public SuEsportazioni {
protected:
    void SetUp() override;

    // Empties the DDT tables and the record of the DDTs loaded from files (the
    // masters stay): the company that receives a file.
    void SvuotaDdt();
};
