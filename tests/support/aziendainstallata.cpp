/*
 * Swaps the program-wide database, connection name and SQL dialect for a test's own. Destruction
 * restores the saved values, so nested instances must end in reverse order of creation.
 */
#include "tests/support/aziendainstallata.h"

#include "frame/core/globali.h"
#include "platform/data/dbazienda.h"
#include "platform/util/utilcomuni.h"
#include "tests/support/databaseprova.h"

AziendaInstallata::AziendaInstallata(DbAzienda& db, const QString& connessione)
    : m_db(ggDb), m_connessione(gsNomeConn), m_dialetto(UtilComuni::DialettoCorrente())
{
    // The initializers have already saved the old values.
    ggDb = &db;
    gsNomeConn = connessione;
    UtilComuni::ImpostaDialetto(db.DialettoConn(connessione));
}

AziendaInstallata::AziendaInstallata(DatabaseProva& prova) : AziendaInstallata(prova.Db(), prova.Conn()) {}

AziendaInstallata::~AziendaInstallata()
{
    ggDb = m_db;
    gsNomeConn = m_connessione;
    UtilComuni::ImpostaDialetto(m_dialetto);
}
