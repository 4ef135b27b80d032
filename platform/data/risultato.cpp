#include "platform/data/risultato.h"

#include "platform/data/istruzionesqlite.h"

#include <QSqlQuery>

Risultato::Risultato(std::shared_ptr<QSqlQuery> query) : m_query(std::move(query)) {}

Risultato::Risultato(std::shared_ptr<IstruzioneSqlite> istruzione) : m_istruzione(std::move(istruzione)) {}

bool Risultato::Avanza()
{
    if (m_istruzione) return m_istruzione->Avanza();
    return m_query && m_query->next();
}

QVariant Risultato::Valore(int indice) const
{
    if (m_istruzione) return m_istruzione->Valore(indice);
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
    return m_query ? m_query->record() : QSqlRecord();
}

long Risultato::RigheToccate() const
{
    if (m_istruzione) return m_istruzione->RigheToccate();
    return m_query ? long(m_query->numRowsAffected()) : 0;
}

void Risultato::Chiudi()
{
    if (m_istruzione) m_istruzione->Chiudi();
    if (m_query) m_query->finish();
}
