#pragma once

#include "jobs/recovery/run/statoripristino.h"

#include <QString>
#include <optional>

// The list row of the journal row (tipo, anno, numReg) with its first child,
// as the recovery list shows it; nothing when the row is not in the journal.
std::optional<RigaGiornale> LeggiRigaGiornale(const ContestoAzienda& contesto, const QString& tipo, int anno,
                                              long numReg);

// One run of a recovery dialog without its window, as its dispatcher does
// it on the selected row `riga` (which may be stale, as a list not read
// again): the step of the decision tables, then the header closed. Gives the
// step's miEsitoPasso (1: it stopped before changing anything); a run-time
// error of the step reaches the caller.
int CorsaPasso(DialogoRipristino dialogo, const ContestoAzienda& contesto, const RigaGiornale& riga);
// The same on the journal row (tipo, anno, numReg), which must be there.
int CorsaPasso(DialogoRipristino dialogo, const ContestoAzienda& contesto, const QString& tipo, int anno, long numReg);
