/*
 * Looks a document's job up in the list its dialog would show, invoices for Fatture and DDTs
 * otherwise, and runs the step on the first row that matches type, year and number. Going through
 * the list means that a job the dialog would not offer is not run.
 */
#include "tests/recovery/corsaripristino.h"

#include "frame/locks/giornale.h"
#include "jobs/recovery/run/elencogiornale.h"
#include "jobs/recovery/run/eseguipasso.h"
#include "platform/data/recdat.h"
#include "platform/progress/avanzamento.h"

int EseguiRipristino(const ContestoAzienda& contesto, DialogoRipristino dialogo, const QString& tipo, int anno,
                     long numero)
{
    const QList<RigaGiornale> righe =
        LeggiElenco(contesto, dialogo == DialogoRipristino::Fatture ? ElencoFatture(contesto) : ElencoDdt(contesto));
    for (qsizetype i = 0; i < righe.size(); ++i) {
        const VoceGiornale& padre = righe[i].padre;
        if (!StessoCodice(padre.tipo, tipo) || padre.anno != anno || padre.numReg != numero) continue;
        AvanzamentoNullo avanzamento;
        RecDat gestRs;
        StatoRipristino stato(dialogo, contesto, avanzamento, gestRs);
        PreparaCorsa(stato, righe[i]);
        EseguiPasso(stato);
        ChiudiTestata(stato);
        return stato.miEsitoPasso;
    }
    // Told apart from a step's own result, so a caller can check that a finished job has left the
    // list.
    return -1;
}
