#include "platform/data/cursore.h"

#include "platform/data/connessione.h"
#include "platform/data/mappacolonne.h"
#include "platform/data/riferimentiesterni.h"
#include "platform/util/errore.h"

#include <QSqlRecord>

Cursore::Cursore(DbAzienda& db, const QString& conn, const QString& sql) : m_connessione(db.ConnessioneDi(conn))
{
    const QString istruzione = RisolviRiferimentiEsterni(*m_connessione, sql);
    Connessione::Selezione selezione = m_connessione->Seleziona(istruzione);
    m_query = std::move(selezione.query);
    m_mappa = std::move(selezione.mappa);
}

// The statement is kept by the connection for the next query of the same shape.
Cursore::~Cursore() { m_query->finish(); }

bool Cursore::Avanza()
{
    return m_query->next();
}

int Cursore::Indice(const QString& colonna) const
{
    return m_mappa->Indice(colonna);
}

int Cursore::NumeroColonne() const { return int(m_mappa->colonne.size()); }

const QString& Cursore::NomeColonna(int indice) const { return m_mappa->colonne.at(indice).nome; }

QVariant Cursore::Valore(int indice) const
{
    if (indice < 0) return QVariant();
    return ValoreLetto(m_query->value(indice), m_mappa->colonne.at(indice).lettura);
}

QVariant Cursore::Valore(const QString& colonna) const
{
    const int indice = Indice(colonna);
    if (indice < 0) {
        throw ErroreRuntime(3265, QStringLiteral("Elemento non trovato in questo insieme: %1").arg(colonna),
                            QStringLiteral("Cursore"));
    }
    return Valore(indice);
}
