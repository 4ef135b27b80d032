#pragma once

class PassiContab;
struct StatoPassoContab;

// Runs the step of the ledger recovery that the selected row's job code and
// phase choose, with the ask flag on: job "A" the load of a transit
// movement; "4" the posting, at phase "0" released, otherwise resumed; "7"
// the un-posting likewise; any other code no step. Codes compare trimmed
// and without regard to case. The state holds the selected row, its
// outcome 0 and no lock recordset before the call.
void EseguiPassoContab(PassiContab& passi, StatoPassoContab& stato);
