#pragma once

#include "jobs/purge/dialogs/frmcancellazione.h"

// The dialog of the purge of received electronic invoices: years, document
// type (a lookup), reference dates, numbers, dates of receipt from the SDI
// and the choice by the printed and posted flags; its run is CancFatPass.
class FrmCancFatPass : public FrmCancellazione {
    Q_OBJECT
public:
    FrmCancFatPass();
    QString NomeForm() const override { return QStringLiteral("frmCancFatPass"); }

protected:
    void comOk_Click() override;
};
