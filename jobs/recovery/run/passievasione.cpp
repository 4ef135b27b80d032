#include "jobs/recovery/run/passievasione.h"

#include "jobs/recovery/run/statoripristino.h"

// Not handled yet: each step leaves the job as it is, as a phase without a step does.

void RiprEvaDDT(StatoRipristino&) {}
void RiprDisAggDocProv(StatoRipristino&) {}
void RiprMovCancTest(StatoRipristino&, bool) {}
