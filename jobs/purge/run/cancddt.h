#pragma once

#include "jobs/purge/run/controllicancellazione.h"
#include "jobs/purge/run/eseguicancellazione.h"
#include "jobs/purge/run/orfani.h"
#include "jobs/purge/run/selezione.h"

#include <QList>

// The DDT purge, run on the company database without its window: the
// checks, the orphan-row checks, and the deletion of the selected DDTs with
// every row that hangs on them; the second pass, when asked for, also
// deletes the printed DDTs not to be invoiced whose document type has no
// return causal. Both passes run in one transaction.
class CancDdt : public LavoroCancellazione {
public:
    // The dialog's fields: txt 110/112 years, 10/20 entry dates, 30/40 entry
    // numbers, 50/60 document dates, 70/90 prefixes, 80/100 document
    // numbers; cheTutti: DDTs of every state, not only invoiced ones;
    // cheAncheQuelli: the second pass.
    struct Selezione : SelezioneCancellazione {
        bool cheTutti = false;
        bool cheAncheQuelli = false;
    };

    using LavoroCancellazione::LavoroCancellazione;

    EsitoCancellazione Esegui(const Selezione& selezione, const EvidenziaCampoErrato& evidenzia = {});

    // The fields of the selection that must hold a date or a whole number.
    static const CampiTipizzati& Campi();
    static const QList<ControlloOrfani>& ControlliOrfani();
};
