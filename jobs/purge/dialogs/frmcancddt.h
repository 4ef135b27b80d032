#pragma once

#include "jobs/purge/dialogs/frmcancellazione.h"

// The DDT purge dialog: years, entry dates and numbers, document dates, a
// range of prefixes and numbers, "every state" and "also those not to be
// invoiced"; its run is CancDdt.
class FrmCancDdt : public FrmCancellazione {
    Q_OBJECT
public:
    FrmCancDdt();
    QString NomeForm() const override { return QStringLiteral("frmCancDdt"); }

protected:
    void comOk_Click() override;
};
