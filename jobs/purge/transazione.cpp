/*
 * Runs a list of statements in order as one transaction on the global connection, rolling back and
 * passing the error on when one fails.
 */
#include "jobs/purge/transazione.h"

#include "frame/core/globali.h"
#include "frame/db/transazioni.h"
#include "platform/data/dbazienda.h"
#include "platform/util/errore.h"

void EseguiInTransazione(const QStringList& istruzioni)
{
    // Outside the try: if the start itself fails, no rollback is attempted.
    IniziaTransazione(ggDb, gsNomeConn);
    try {
        for (const QString& istruzione : istruzioni) ggDb->Execute(gsNomeConn, istruzione);
        ConfermaTransazione(ggDb, gsNomeConn);
    } catch (const ErroreRuntime& errore) {
        try {
            AnnullaTransazione(ggDb, gsNomeConn);
        } catch (const ErroreRuntime& annullamento) {
            // The first error keeps its number and source, with the rollback's failure added to
            // its text.
            throw ErroreRuntime(errore.numero(),
                                errore.descrizione() + QStringLiteral(" (annullamento non riuscito: ")
                                    + annullamento.descrizione() + u')',
                                errore.fonte());
        }
        throw;
    }
}
