#pragma once

#include "jobs/purge/run/cascata.h"
#include "jobs/purge/run/controllicancellazione.h"
#include "jobs/purge/run/eseguicancellazione.h"
#include "jobs/purge/run/filtro.h"
#include "jobs/purge/run/orfani.h"
#include "jobs/purge/run/selezione.h"

#include <QList>

// The invoice purge, run on the company database without its window: the
// checks, the orphan-row checks, and the deletion of the selected invoices
// with every row that hangs on them, in one transaction.
class CancFat : public LavoroCancellazione {
public:
    // The dialog's fields: txt 110/112 years, 5 document type, 10/20 entry
    // dates, 30/40 entry numbers, 50/60 document dates, 70 prefix (a lower
    // bound), 80/100 document numbers; optCanc 0 every state, 1 posted only.
    struct Selezione : SelezioneCancellazione {
        int optCanc = 1;
    };

    using LavoroCancellazione::LavoroCancellazione;

    EsitoCancellazione Esegui(const Selezione& selezione, const EvidenziaCampoErrato& evidenzia = {});

    // The fields of the selection that must hold a date or a whole number.
    static const CampiTipizzati& Campi();
    static FiltroCancellazione Filtro(const Selezione& selezione, const AnniCancellazione& anni,
                                      const ContestoAzienda& contesto);
    static const Cascata& CascataFatture();
    static const QList<ControlloOrfani>& ControlliOrfani();
};
