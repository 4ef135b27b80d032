#include "jobs/recovery/run/passistampa.h"

#include "jobs/recovery/run/statoripristino.h"

// Not handled yet: each step leaves the job as it is, as a phase without a step does.

void RiprDocInizStampa(StatoRipristino&, bool) {}
void RiprDocStampa(StatoRipristino&, bool) {}
void RiprDocCreaMovAppo(StatoRipristino&, bool) {}
void RiprDocAggMovColl(StatoRipristino&, bool) {}
void RiprDocAggMovApp(StatoRipristino&, bool) {}
void RiprDocCreaProvv(StatoRipristino&, bool) {}
void RiprDocCreaProvvFine(StatoRipristino&, bool) {}
void RiprRiprDocLock(StatoRipristino&, bool) {}
void RiprRiprDocDelMov(StatoRipristino&, bool) {}
void RiprRiprDocCancProv(StatoRipristino&, bool) {}
void RiprRiprDocAggTest(StatoRipristino&, bool) {}
