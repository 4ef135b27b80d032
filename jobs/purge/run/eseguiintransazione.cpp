/*
 * Runs work on the company database as one transaction, with a callback version that settles
 * commit or rollback and a statement-list version built on it.
 */
#include "jobs/purge/run/eseguiintransazione.h"

#include "frame/core/contestoazienda.h"
#include "frame/db/transazione.h"
#include "platform/data/dbazienda.h"
#include "platform/util/errore.h"

bool EseguiInTransazione(const ContestoAzienda& contesto, const std::function<bool()>& lavoro)
{
    Transazione transazione(contesto);
    bool conferma = false;
    try {
        conferma = lavoro();
        // The commit sits inside the try, so a commit that raises ErroreRuntime is followed by a
        // rollback too.
        if (conferma) transazione.Conferma();
    } catch (const ErroreRuntime& errore) {
        try {
            transazione.Annulla();
        } catch (const ErroreRuntime& annullamento) {
            // Keeps the number and source of the first error, so the caller still sees the cause;
            // the rollback's failure only lengthens the description.
            throw ErroreRuntime(errore.numero(),
                                errore.descrizione() + QStringLiteral(" (annullamento non riuscito: ")
                                    + annullamento.descrizione() + u')',
                                errore.fonte());
        }
        throw;
    }
    if (!conferma) transazione.Annulla();
    return conferma;
}

void EseguiInTransazione(const ContestoAzienda& contesto, const QStringList& istruzioni)
{
    EseguiInTransazione(contesto, [&contesto, &istruzioni] {
        for (const QString& istruzione : istruzioni) contesto.db->Execute(contesto.connessione, istruzione);
        return true;
    });
}
