#include "jobs/purge/transazione.h"

#include "frame/core/globali.h"
#include "platform/data/dbazienda.h"
#include "platform/util/errore.h"

void EseguiInTransazione(const QStringList& istruzioni)
{
    ggDb->BeginTrans(gsNomeConn);
    try {
        for (const QString& istruzione : istruzioni) ggDb->Execute(gsNomeConn, istruzione);
        ggDb->CommitTrans(gsNomeConn);
    } catch (const ErroreRuntime& errore) {
        try {
            ggDb->Rollback(gsNomeConn);
        } catch (const ErroreRuntime& annullamento) {
            throw ErroreRuntime(errore.numero(),
                                errore.descrizione() + QStringLiteral(" (annullamento non riuscito: ")
                                    + annullamento.descrizione() + u')',
                                errore.fonte());
        }
        throw;
    }
}
