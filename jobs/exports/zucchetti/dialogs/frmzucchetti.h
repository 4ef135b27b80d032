#pragma once

#include "frame/forms/frmesportazione.h"
#include "jobs/exports/zucchetti/run/esportazionezucchetti.h"

// What the two Zucchetti export dialogs add to the export dialog: the
// customers to send (`Frame1` with `OptAnaTrasf`(0) "Tutti i clienti" and
// `OptAnaTrasf`(1) "Solo quelli nelle fatture da trasferire"), the shipment
// number `txt`(80) and date `txt`(90) and, for AGO Infinity, the registered
// application code `txt`(95); their checks, and the run.
class FrmZucchetti : public FrmEsportazione {
    Q_OBJECT
public:
    FrmZucchetti(Impostazioni impostazioni, ImpostazioniZucchetti::Formato formato);

protected:
    void Form_Load() override;
    void txt_LostFocus(int indice) override;
    bool ControllaAggiuntivi() override;
    QList<int> DateAggiuntive() const override;
    void Esegui() override;

private:
    ImpostazioniZucchetti::Formato m_formato;
};

// "Scarico movimenti contabili generati da fatture" for the file of 200-character records.
class FrmScaMoFaZucchetti : public FrmZucchetti {
    Q_OBJECT
public:
    FrmScaMoFaZucchetti();
};

// "Scarico movimenti contabili generati da fatture ZUCCHETTI NEW" for AGO Infinity.
class FrmScaMoFaZucc2016 : public FrmZucchetti {
    Q_OBJECT
public:
    FrmScaMoFaZucc2016();
};
