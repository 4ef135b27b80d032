#pragma once

#include "platform/data/ambitodithread.h"

// While a value of this class lives on a thread, every statement that thread
// runs inside a transaction on PostgreSQL gets its savepoint again, under a
// RipristinoPerTransazione too: for code that goes on after a failed
// statement (a key taken meanwhile, retried with the next; a lookup whose
// failure is reported and passed over), which the failure must leave with
// the transaction usable.
class RipristinoPerIstruzione : public AmbitoDiThread<RipristinoPerIstruzione> {};
