#pragma once

#include "frame/forms/frmesportazione.h"

// The Pragma export dialog "Scarico movimenti contabili generati da fatture":
// a first extraction up to a document date, or a re-extraction within the
// bounds given (each may be left empty); its run is EsportazionePragma.
class FrmScaMoFaPragma : public FrmEsportazione {
    Q_OBJECT
public:
    FrmScaMoFaPragma();

protected:
    void Esegui() override;
};
