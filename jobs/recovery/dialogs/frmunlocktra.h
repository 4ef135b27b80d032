#pragma once

#include "jobs/recovery/dialogs/frmunlock.h"

// The recovery of interrupted ledger jobs ("frmUnLockTra"): invoice postings,
// invoice un-postings and loads of transit movements into the general
// ledger. After each run that was not cancelled the list is read again from
// the journal before the progress window closes.
class FrmUnLockTra : public FrmUnLock {
    Q_OBJECT
public:
    FrmUnLockTra();
    QString NomeForm() const override { return QStringLiteral("frmUnLockTra"); }
    void comOk_Click() override;
};
