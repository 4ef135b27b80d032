#pragma once

#include <QString>
#include <functional>

class RecDat;

// Stores the pending new row of the named recordset `psNomeRec`, whose running
// key `psCampoChiave` the caller has set (normally the highest key + 1). When
// the store is refused as a duplicate (3022, or 3146 as an ODBC source reports
// it) the key is raised by 1 and the row stored again, up to 10 times: at most
// 11 attempts, key to key + 10. `plChiave` receives the key the row was stored
// with (after a failure, the last one tried). Any other failure, and the 11th
// duplicate, raise the error again with the source "UpdateNoKeyDoppia"; the
// row is then not stored. Runs inside the caller's transaction and takes none
// of its own: on PostgreSQL the data layer runs each attempt in a savepoint,
// so a refused insert leaves the caller's transaction usable.
void UpdateNoKeyDoppia(RecDat& pgRecDat, const QString& psNomeRec, const QString& psCampoChiave, long& plChiave);

// The same retries around a row written by `scrivi` with the running key it
// is given, from `plChiave` on: a statement that inserts the row with that
// key. Failures are raised again with the source `origine`.
void ScriviNoKeyDoppia(const std::function<void(long)>& scrivi, long& plChiave, const QString& origine);
