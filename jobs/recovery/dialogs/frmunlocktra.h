#pragma once

#include "jobs/recovery/dialogs/frmunlock.h"

// The recovery of interrupted ledger jobs ("frmUnLockTra"): invoice postings,
// invoice un-postings and loads of transit movements into the general
// ledger.
class FrmUnLockTra : public FrmUnLock {
    Q_OBJECT
public:
    FrmUnLockTra();
    QString NomeForm() const override { return QStringLiteral("frmUnLockTra"); }

protected:
    // A step for the loads ("A"), postings ("4") and un-postings ("7").
    bool HaPasso(const StatoRipristino& stato) const override;
    void Passo(StatoRipristino& stato) override;
};
