#pragma once

#include "jobs/recovery/dialogs/frmunlock.h"

// The recovery of interrupted invoice jobs, invoice restores from print and
// DDT-to-invoice runs ("frmUnLockFat"). After each run that was not
// cancelled the list is read again from the journal.
class FrmUnLockFat : public FrmUnLock {
    Q_OBJECT
public:
    FrmUnLockFat();
    QString NomeForm() const override { return QStringLiteral("frmUnLockFat"); }
    void comOk_Click() override;
};
