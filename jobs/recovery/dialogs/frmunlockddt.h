#pragma once

#include "jobs/recovery/dialogs/frmunlock.h"

// The recovery of interrupted DDT jobs, DDT restores from print and DDT
// locks whose parent lock is gone ("frmUnLockDdt"). Once a step has finished
// the last job listed, the dialog closes and the job ends.
class FrmUnLockDdt : public FrmUnLock {
    Q_OBJECT
public:
    FrmUnLockDdt();
    QString NomeForm() const override { return QStringLiteral("frmUnLockDdt"); }
};
