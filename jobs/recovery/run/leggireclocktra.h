#pragma once

#include <QString>

class StatoRipristino;

// The ledger recovery's reader of the job's own journal row: the row of job
// code `psGestione` (trimmed, without regard to case) with the selected year
// and number, that is a document's own row (no parent): the one of the
// selected row's Tipo when there is one, else one of any Tipo. The
// child locks an un-posting takes on its movements carry the job code "7"
// too and may share the invoice's year and number: they are never the job's
// row. Opened once per run in ggGestRs() under msRsLockDoc; without a row the
// notice "La Fattura è già stata sbloccata" and false. A failing read raises
// ErroreRuntime.
bool LeggiRecLockTra(StatoRipristino& stato, const QString& psGestione);
