#pragma once

#include "frame/locks/comlock.h"

#include <QString>

struct ContestoAzienda;

// What CercaBlocco found.
struct BloccoCercato {
    int esito =
        BloccoLibero;  // BloccoPreso: the row is there; BloccoLibero: there is none; any other: the look-up failed
    QString utente;    // who holds the row found
};

// Looks up the journal row of the document (tipo, anno, numReg) on the
// company of `contesto` without writing anything (BloccaDocumento with a
// check only, comlock.h). The lock recordset `nomeRs` of ggGestRs()
// ("Standard": the module's own; empty: a new one, whose name it receives)
// then stands on the row, or on no row. A failed look-up gives the result
// code of BloccaDocumento, and UltimoErroreDiBlocco tells why.
BloccoCercato CercaBlocco(const ContestoAzienda& contesto, const QString& tipo, int anno, long numReg, QString& nomeRs);
