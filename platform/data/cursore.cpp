#include "platform/data/cursore.h"

#include "platform/data/connessione.h"
#include "platform/data/mappacolonne.h"
#include "platform/data/riferimentiesterni.h"
#include "platform/util/errore.h"

#include <QSqlRecord>

Cursore::Cursore(DbAzienda& db, const QString& conn, const QString& sql) : m_connessione(db.ConnessioneDi(conn))
{
    const QString istruzione = RisolviRiferimentiEsterni(*m_connessione, sql);
    m_query = m_connessione->Seleziona(istruzione);
    m_mappa = MappaColonne::Costruisci(m_query.record(), istruzione, m_connessione->CatalogoConn(),
                                       m_connessione->DialettoConn());
}

Cursore::~Cursore() = default;

bool Cursore::Avanza()
{
    return m_query.next();
}

int Cursore::Indice(const QString& colonna) const
{
    return m_mappa->Indice(colonna);
}

QVariant Cursore::Valore(int indice) const
{
    if (indice < 0) return QVariant();
    return ValoreLetto(m_query.value(indice), m_mappa->colonne.at(indice).lettura);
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
