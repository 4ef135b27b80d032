/*
 * Ties durable commits on one connection to an object's lifetime; a constructor that throws leaves
 * nothing to end.
 */
#include "platform/data/rendidurevole.h"

#include "platform/data/dbazienda.h"

#include <utility>

RendiDurevole::RendiDurevole(DbAzienda& db, QString connessione) : m_db(db), m_connessione(std::move(connessione))
{
    m_db.IniziaDurevole(m_connessione);
}

RendiDurevole::~RendiDurevole()
{
    m_db.FineDurevole(m_connessione);
}
