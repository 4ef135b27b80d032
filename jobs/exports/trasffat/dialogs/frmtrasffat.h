#pragma once

#include "frame/forms/frmesportazione.h"

// The invoice transfer dialog "Trasferimento Fatture su File": a first
// extraction up to a document date, or a re-extraction of a prefix and a
// number range, into "Mov" + IdAzienda + ".txt"; its run is TrasferimentoFatture.
class FrmTrasfFat : public FrmEsportazione {
    Q_OBJECT
public:
    FrmTrasfFat();

protected:
    void Esegui() override;
};
