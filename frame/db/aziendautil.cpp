#include "frame/db/aziendautil.h"

#include "frame/core/globali.h"
#include "frame/messages/servizio_messaggi.h"
#include "platform/data/dbazienda.h"
#include "platform/util/errore.h"

bool ControllaRecordAggiornati(DbAzienda& db, const QString& connessione, const QString& messaggio, long minimo)
{
    if (db.RecordAggiornati(connessione) >= minimo) return true;
    RichiestaMsgCom richiesta;
    richiesta.psLabel = messaggio;
    Messaggi().MostraMsgCom(richiesta);
    return false;
}

// Every failure here means "no such column": callers adapt to company
// databases that lack optional columns.
bool EsisteCampo(const QString& tabella, const QString& campo, const QString& connessione)
{
    if (!ggDb) return false;
    const QString conn = connessione.trimmed().isEmpty() ? gsNomeConn : connessione;
    try {
        return ggDb->EsisteCampo(conn, tabella, campo);
    } catch (const ErroreRuntime&) {
        return false;
    }
}
