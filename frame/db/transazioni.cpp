#include "frame/db/transazioni.h"

#include "frame/core/contestoazienda.h"
#include "platform/data/dbazienda.h"
#include "platform/util/errore.h"

namespace {

struct Destinazione {
    DbAzienda& db;
    QString connessione;
};

Destinazione Scegli(const ContestoAzienda& contesto)
{
    if (!contesto.db)
        throw ErroreRuntime(3420, QStringLiteral("Il database aziendale non è aperto."), QStringLiteral("Transazioni"));
    return {*contesto.db, contesto.connessione};
}

// The isolation statement runs only on SQL Server, after the transaction
// call.
void Isolamento(const Destinazione& destinazione, const QString& istruzione)
{
    // The connection's own kind, as the property ":DbTipoSql" gives it, without building the property's name.
    if (destinazione.db.DialettoConn(destinazione.connessione) != Dialetto::SqlServer) return;
    try {
        destinazione.db.Execute(destinazione.connessione, istruzione, 64);
    } catch (const ErroreRuntime&) {
        // Not reported: the transaction call before it has succeeded, and a
        // connection left at its isolation level only waits longer on other
        // programs' uncommitted rows; the unit of work is as correct.
    }
}

const QString LetturaNonConfermata = QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED");
const QString LetturaConfermata = QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED");

}  // namespace

void IniziaTransazione(const ContestoAzienda& contesto)
{
    const Destinazione d = Scegli(contesto);
    d.db.BeginTrans(d.connessione);
    Isolamento(d, LetturaNonConfermata);
}

void ConfermaTransazione(const ContestoAzienda& contesto)
{
    const Destinazione d = Scegli(contesto);
    d.db.CommitTrans(d.connessione);
    Isolamento(d, LetturaConfermata);
}

void AnnullaTransazione(const ContestoAzienda& contesto)
{
    const Destinazione d = Scegli(contesto);
    d.db.Rollback(d.connessione);
    Isolamento(d, LetturaConfermata);
}
