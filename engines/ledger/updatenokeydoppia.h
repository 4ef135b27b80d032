#pragma once

#include <QString>

class RecDat;

// Stores the pending new row of the recordset `psNomeRec`, whose running key
// `psCampoChiave` the caller has set (normally the highest key plus 1). When
// the database refuses the row because that key has been taken meanwhile
// (3022, or 3146 from an ODBC source), the key is raised by 1 and the row
// stored again, up to 10 times. `plChiave` receives the key the row was
// stored with, or the last one tried. Any other error, and the 11th refusal,
// is raised again with the source "UpdateNoKeyDoppia" and the data layer's
// text. Opens, moves and commits nothing: it runs inside the caller's
// transaction (on PostgreSQL each attempt is a statement savepoint of the
// data layer, so a refusal leaves the transaction usable).
void UpdateNoKeyDoppia(RecDat& pgRecDat, const QString& psNomeRec, const QString& psCampoChiave, long& plChiave);
