#pragma once

#include "platform/data/sessioneazienda.h"

#include <QList>

struct sqlite3;

// The sessions recorded in the company on `db` and not ended (the table
// SessioniAzienda, sessioneazienda.h), each as its row names its program:
// user, workstation, host and presence entry. Read in one statement on the
// connection as it stands, inside its transaction where one is open; none
// where the company has no table of sessions or the statement fails (the file
// held by another program, when the connection's wait lets it fail at once).
QList<AltraSessione> SessioniAperte(sqlite3* db);
