#pragma once

#include <QSqlDatabase>

// Ends every session still recorded in the company file `db` has open
// (sessioneazienda.h), in a transaction of its own: for a program that has
// taken the file for itself (a journal switch, the upgrade), every such
// session belongs to a program the others no longer see (stalled, or ended
// without closing it), which must never write again. With `soloQui`, the
// administrator's word that the company is used from this computer only, it
// also forgets the openings through a network folder (AperturaInRete).
// Nothing for a company without the table of sessions (made by an earlier
// version); raises ErroreRuntime 3000 when SQLite refuses.
void ChiudiSessioni(const QSqlDatabase& db, bool soloQui);
