#pragma once

#include <QString>

class RecDat;

// The shared named-recordset manager of the locks: the lock services open
// the lock rows they take or look up in it, and a caller reads or moves the
// current lock row through it by the recordset name. Each recordset carries
// the database and connection it was opened on.
RecDat& ggGestRs();
// The module's own lock recordset, used for the name "Standard".
inline QString gsNomeRsLock;
// True for the name "Standard" (any case), which stands for gsNomeRsLock.
bool RsLockStandard(const QString& nomeRs);
