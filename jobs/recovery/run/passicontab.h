#pragma once

#include "jobs/recovery/run/eseguipasso.h"

#include <QList>
#include <QString>

class StatoRipristino;

// The steps of the ledger recovery ("frmUnLockTra"): they finish or release
// an interrupted posting of an invoice (journal Gestione "4"), un-posting
// ("7") or load of a transit movement into the general ledger ("A", Tipo
// "T"). Each reads the job's journal row afresh (LeggiRecLockTra), asks its
// question, then runs the engine that finishes the job (the engine deletes
// the row) or deletes what the job left and the row, and shows its closing
// notice. A step that stops without acting sets miEsitoPasso to 1. They open
// no transaction of their own; a failure raises ErroreRuntime, the changes
// made before it staying.

// Posting stopped at phase "0": its journal row is deleted.
void RiprDocLockConta(StatoRipristino& stato, bool pbChiedi);
// Posting stopped at a later phase: resumed from the point its phase gives,
// or, while only its transit entry can exist (points "1" of an invoice
// neither posted nor in the ledger), released with that entry.
void RiprContabFat(StatoRipristino& stato, const QString& psStato, bool pbChiedi);
// Un-posting stopped at phase "0": the row and this user's child locks go.
void RiprDocLockRipri(StatoRipristino& stato, bool pbChiedi);
// Un-posting stopped at a later phase: resumed.
void RiprDocContRip(StatoRipristino& stato, const QString& psStato, bool pbChiedi);
// Load of a transit movement: transferred into the ledger, or its row released.
void RiprContabMovConFat(StatoRipristino& stato, const QString& psStato, bool pbChiedi);

// The step of the ledger recovery that the prepared run's job code and
// phase choose, under the step's claim (presapasso.h: refused, with
// miEsitoPasso 1, while another program runs or claims the job; the phase
// read again), with the ask flag on: "A" the load; "4" the posting, at
// phase "0" released, otherwise resumed; "7" the un-posting likewise; any
// other code no step. Codes compare trimmed and without regard to case.
void EseguiPassoContab(StatoRipristino& stato);
// The entries of the table EseguiPassoContab looks up, in its order, as data
// (eseguipasso.h): the phase of "4" and "7" at "0" alone, then every other
// phase of the job; "A" every phase.
QList<RamoPasso> RamiPassoContab();
