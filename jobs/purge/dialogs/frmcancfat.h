#pragma once

#include "jobs/purge/dialogs/frmcancellazione.h"

// The invoice purge dialog: years, document type (a lookup), entry dates and
// numbers, document dates, prefix and numbers, and the choice between every
// state and the posted invoices only; its run is CancFat.
class FrmCancFat : public FrmCancellazione {
    Q_OBJECT
public:
    FrmCancFat();
    QString NomeForm() const override { return QStringLiteral("frmCancFat"); }

protected:
    void ValoriIniziali() override;
    void comOk_Click() override;
};
