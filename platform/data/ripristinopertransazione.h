#pragma once

#include "platform/data/ambitodithread.h"

// How a failed statement is undone inside a transaction on PostgreSQL,
// where a failure aborts the whole transaction. Each statement runs in a
// savepoint of its own by default (connessione.cpp), sent with the
// statement, so that a caller may go on after a refused one. While a value
// of this class lives on a thread, the statements that thread runs inside an
// engine's own transaction (one begun inside another: a savepoint of it)
// run without: a failed one aborts the transaction, up to the savepoint of
// the engine's transaction, which the engine then rolls back as a whole;
// until then every statement and commit of the connection raises that
// failure again. For a run whose code never goes on inside such a
// transaction after a failed statement but through that rollback, or under
// a RipristinoPerIstruzione. The statements of the outermost transaction
// keep their savepoints.
class RipristinoPerTransazione : public AmbitoDiThread<RipristinoPerTransazione> {};
