/*
 * Hands each read to whichever source the constructor set, trying the SQLite statement first, then
 * the ODBC reader or kept execution, then the Qt query. A default-constructed result has none and
 * yields no rows. Copies share their sources, so advancing one advances the others.
 */
#include "platform/data/risultato.h"

#include "platform/data/erroridb.h"
#include "platform/data/esecuzioneodbc.h"
#include "platform/data/istruzionesqlite.h"
#include "platform/data/lettoreodbc.h"

#include <QSqlError>
#include <QSqlQuery>

// The reader is built from m_query, not the moved-from parameter, so m_query must stay declared
// before m_odbc; a null query is not accepted.
Risultato::Risultato(std::shared_ptr<QSqlQuery> query, Dialetto dialetto)
    : m_query(std::move(query)), m_odbc(LettoreOdbc::Di(*m_query, dialetto)), m_dialetto(dialetto)
{
}

Risultato::Risultato(std::shared_ptr<IstruzioneSqlite> istruzione) : m_istruzione(std::move(istruzione)) {}

// m_odbc is declared before m_esecuzione, so Lettore() runs before the pointer is moved away.
Risultato::Risultato(std::shared_ptr<EsecuzioneOdbc> esecuzione)
    : m_odbc(esecuzione->Lettore()), m_esecuzione(std::move(esecuzione))
{
}

bool Risultato::Avanza()
{
    if (m_istruzione) return m_istruzione->Avanza();
    if (m_odbc) return m_odbc->Avanza();
    if (!m_query) return false;
    if (m_query->next()) return true;
    // next() returns false both at the end and on failure; only lastError() tells them apart.
    if (m_query->lastError().isValid()) throw ErroreIstruzione(*m_query, m_dialetto, QStringLiteral("DbAzienda"));
    return false;
}

QVariant Risultato::Valore(int indice) const
{
    if (m_istruzione) return m_istruzione->Valore(indice);
    if (m_odbc) return m_odbc->Valore(indice);
    return m_query ? m_query->value(indice) : QVariant();
}

QVariant Risultato::Letto(int indice, Lettura modo) const
{
    if (m_istruzione) return m_istruzione->Letto(indice, modo);
    return ValoreLetto(Valore(indice), modo);
}

QSqlRecord Risultato::Record() const
{
    if (m_istruzione) return m_istruzione->Record();
    if (m_esecuzione) return m_esecuzione->Record();
    return m_query ? m_query->record() : QSqlRecord();
}

long Risultato::RigheToccate() const
{
    if (m_istruzione) return m_istruzione->RigheToccate();
    if (m_esecuzione) return m_esecuzione->RigheToccate();
    // Qt's -1, for a count it cannot determine, passes through unchanged.
    return m_query ? long(m_query->numRowsAffected()) : 0;
}

void Risultato::Chiudi()
{
    if (m_istruzione) m_istruzione->Chiudi();
    // The reader goes before the statement it reads from is closed.
    m_odbc.reset();
    if (m_esecuzione) m_esecuzione->Chiudi();
    if (m_query) m_query->finish();
}
