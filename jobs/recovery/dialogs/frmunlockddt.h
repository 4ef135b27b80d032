#pragma once

#include "jobs/recovery/dialogs/frmunlock.h"

// The recovery of interrupted DDT jobs, DDT restores from print and DDT
// locks whose parent lock is gone ("frmUnLockDdt"). After each run that was
// not cancelled its row leaves the list; when it was the last, the dialog
// closes and the job ends.
class FrmUnLockDdt : public FrmUnLock {
    Q_OBJECT
public:
    FrmUnLockDdt();
    QString NomeForm() const override { return QStringLiteral("frmUnLockDdt"); }
    void comOk_Click() override;
};
