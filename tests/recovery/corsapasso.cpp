/*
 * Runs a single recovery step without its dialog. A journal row and its first child are read into
 * a RigaGiornale, a StatoRipristino is prepared on it, the step is executed and the header closed.
 * The overload that takes a key reads the row afresh and passes it to the one that takes a ready
 * row.
 */
#include "tests/recovery/corsapasso.h"

#include "jobs/recovery/run/eseguipasso.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"
#include "tests/support/avanzamentoregistrato.h"

std::optional<RigaGiornale> LeggiRigaGiornale(const ContestoAzienda& contesto, const QString& tipo, int anno,
                                              long numReg)
{
    const std::optional<VoceGiornale> padre = LeggiVoceGiornale(contesto, tipo, anno, numReg);
    if (!padre) return std::nullopt;
    RigaGiornale riga;
    riga.padre = *padre;
    const QList<VoceGiornale> figli = LeggiFigliGiornale(contesto, padre->tipo, anno, numReg);
    if (!figli.isEmpty()) riga.figlio = figli.first();
    return riga;
}

int CorsaPasso(DialogoRipristino dialogo, const ContestoAzienda& contesto, const RigaGiornale& riga)
{
    AvanzamentoRegistrato avanzamento;
    RecDat gestRs;
    StatoRipristino stato(dialogo, contesto, avanzamento, gestRs);
    PreparaCorsa(stato, riga);
    try {
        EseguiPasso(stato);
    } catch (const ErroreRuntime&) {
        // The header is closed on this path too, before the same exception goes on to the caller,
        // so a failed step does not leave it open.
        ChiudiTestata(stato);
        throw;
    }
    ChiudiTestata(stato);
    return stato.miEsitoPasso;
}

int CorsaPasso(DialogoRipristino dialogo, const ContestoAzienda& contesto, const QString& tipo, int anno, long numReg)
{
    const std::optional<RigaGiornale> riga = LeggiRigaGiornale(contesto, tipo, anno, numReg);
    // A missing row is an error here, whereas LeggiRigaGiornale reports it as an empty optional.
    if (!riga)
        throw ErroreRuntime(3021, QStringLiteral("Nessuna riga del giornale %1/%2/%3").arg(tipo).arg(anno).arg(numReg));
    return CorsaPasso(dialogo, contesto, *riga);
}
