#include "jobs/purge/run/eseguiintransazione.h"

#include "frame/core/globali.h"
#include "frame/db/transazione.h"
#include "platform/data/dbazienda.h"
#include "platform/util/errore.h"

void EseguiInTransazione(const QStringList& istruzioni)
{
    Transazione transazione(ContestoAzienda::Corrente());
    try {
        for (const QString& istruzione : istruzioni) ggDb->Execute(gsNomeConn, istruzione);
        transazione.Conferma();
    } catch (const ErroreRuntime& errore) {
        try {
            transazione.Annulla();
        } catch (const ErroreRuntime& annullamento) {
            throw ErroreRuntime(errore.numero(),
                                errore.descrizione() + QStringLiteral(" (annullamento non riuscito: ")
                                    + annullamento.descrizione() + u')',
                                errore.fonte());
        }
        throw;
    }
}
