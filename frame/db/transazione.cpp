#include "frame/db/transazione.h"

#include "frame/db/transazioni.h"
#include "platform/util/errore.h"

#include <QtGlobal>

Transazione::Transazione(DbAzienda* db, const QString& connessione) : m_db(db), m_connessione(connessione)
{
    IniziaTransazione(m_db, m_connessione);
}

Transazione::~Transazione()
{
    if (m_confermata) return;
    try {
        AnnullaTransazione(m_db, m_connessione);
    } catch (const ErroreRuntime& errore) {
        // A destructor cannot hand the failure on; the database drops the
        // unconfirmed work when the connection closes, so it is only noted.
        qWarning("Annullamento della transazione non riuscito: %s", qUtf8Printable(errore.descrizione()));
    }
}

void Transazione::Conferma()
{
    ConfermaTransazione(m_db, m_connessione);
    m_confermata = true;
}
