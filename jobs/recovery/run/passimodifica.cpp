#include "jobs/recovery/run/passimodifica.h"

#include "jobs/recovery/run/statoripristino.h"

void RiprDocCrea(StatoRipristino&, bool) {}
void RiprDocGest(StatoRipristino&) {}
void RiprDocCancMod(StatoRipristino&) {}
void RiprDocAggDet(StatoRipristino&) {}
void RiprDocSpese(StatoRipristino&) {}
