#pragma once

#include "jobs/recovery/dialogs/frmunlock.h"

// The recovery of interrupted invoice jobs, invoice restores from print and
// DDT-to-invoice runs ("frmUnLockFat").
class FrmUnLockFat : public FrmUnLock {
    Q_OBJECT
public:
    FrmUnLockFat();
    QString NomeForm() const override { return QStringLiteral("frmUnLockFat"); }
};
