#pragma once

#include "frame/forms/frmesportazione.h"

// The Passepartout export dialog: the export dialogs' extraction kind and
// bounds, which customers go into the register file (`OptAnaTrasf`) and from
// which opening date (`txt`(45)), and the folder of the three files; its run
// is EsportazionePassepartout.
class FrmScaMoFaPass : public FrmEsportazione {
    Q_OBJECT
public:
    FrmScaMoFaPass();

protected:
    void txt_LostFocus(int indice) override;
    QList<int> DateAggiuntive() const override;
    void Esegui() override;
};
