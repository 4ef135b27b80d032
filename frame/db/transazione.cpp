#include "frame/db/transazione.h"

#include "frame/db/transazioni.h"

Transazione::Transazione(DbAzienda* db, const QString& connessione)
    : m_guardia([db, connessione] { IniziaTransazione(db, connessione); },
                [db, connessione] { ConfermaTransazione(db, connessione); },
                [db, connessione] { AnnullaTransazione(db, connessione); })
{
}

void Transazione::Conferma()
{
    m_guardia.Conferma();
    m_confermata = true;
}

void Transazione::Annulla()
{
    m_guardia.Annulla();
}
