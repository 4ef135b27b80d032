#include "frame/db/aziendautil.h"

#include "frame/core/contestoazienda.h"
#include "frame/core/globali.h"
#include "frame/messages/servizio_messaggi.h"
#include "platform/data/dbazienda.h"
#include "platform/data/erroridb.h"
#include "platform/util/errore.h"

bool ControllaRecordAggiornati(DbAzienda& db, const QString& connessione, const QString& messaggio, long minimo)
{
    if (db.RecordAggiornati(connessione) >= minimo) return true;
    RichiestaMsgCom richiesta;
    richiesta.psLabel = messaggio;
    Messaggi().MostraMsgCom(richiesta);
    return false;
}

// A missing table or column, or a connection that is not open, means "no
// such column": callers adapt to company databases that lack optional
// columns. A catalogue that cannot be read (a disk error, a file locked past
// the wait) is raised: taken as a missing column, it would make a job skip
// work the company needs.
bool EsisteCampo(const ContestoAzienda& contesto, const QString& tabella, const QString& campo)
{
    if (!contesto.db) return false;
    try {
        return contesto.db->EsisteCampo(contesto.connessione, tabella, campo);
    } catch (const ErroreRuntime& errore) {
        if (errore.numero() == ErroriDb::OggettoNonValido) return false;
        throw;
    }
}

bool EsisteCampo(const QString& tabella, const QString& campo, const QString& connessione)
{
    const QString conn = connessione.trimmed().isEmpty() ? gsNomeConn : connessione;
    return EsisteCampo(ContestoAzienda{.db = ggDb, .connessione = conn}, tabella, campo);
}
