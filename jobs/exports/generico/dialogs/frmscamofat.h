#pragma once

#include "frame/forms/frmesportazione.h"

// The generic ledger export dialog "Scarico movimenti contabili generati da
// fatture": a first extraction up to a document date, or a re-extraction by
// prefix, numbers and dates, into the file of `txt`(50); its run is
// EsportazioneGenerica.
class FrmScaMoFat : public FrmEsportazione {
    Q_OBJECT
public:
    FrmScaMoFat();

protected:
    void Esegui() override;
};
