#pragma once

#include "jobs/purge/run/controllicancellazione.h"
#include "jobs/purge/run/eseguicancellazione.h"
#include "jobs/purge/run/selezione.h"

// The purge of the received electronic invoices staged in FatXmlTest and its
// child tables, run on the company database without its window, in one
// transaction.
class CancFatPass : public LavoroCancellazione {
public:
    // The dialog's fields: txt 110/112 years, 5 document type, 10/20
    // reference dates, 30/40 numbers, 50/60 dates of receipt from the SDI.
    // Both date ranges apply to the date of receipt, the only date of the
    // header. optCanc 0 every invoice, 1 printed, 2 posted, 3 printed and posted.
    struct Selezione : SelezioneCancellazione {
        int optCanc = 3;
    };

    using LavoroCancellazione::LavoroCancellazione;

    EsitoCancellazione Esegui(const Selezione& selezione, const EvidenziaCampoErrato& evidenzia = {});

    // The fields of the selection that must hold a date or a whole number.
    static const CampiTipizzati& Campi();
};
