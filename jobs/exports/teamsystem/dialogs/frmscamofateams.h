#pragma once

#include "frame/forms/frmesportazione.h"

// The TeamSystem export dialog "Scarico movimenti contabili generati da
// fatture per procedura Team System"; its run is EsportazioneTeamSystem.
class FrmScaMoFaTeamS : public FrmEsportazione {
    Q_OBJECT
public:
    FrmScaMoFaTeamS();

protected:
    void Esegui() override;
};
