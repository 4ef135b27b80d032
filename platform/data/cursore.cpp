#include "platform/data/cursore.h"

#include "platform/data/connessione.h"
#include "platform/data/mappacolonne.h"
#include "platform/data/riferimentiesterni.h"
#include "platform/data/ripristinoperistruzione.h"
#include "platform/data/separaletterali.h"
#include "platform/util/errore.h"

#include <QSqlRecord>
#include <atomic>

namespace {

constexpr int kRigheBlocco = 2000;

QString NuovoNomeCursore()
{
    static std::atomic<quint64> progressivo{0};
    return QStringLiteral("cardello_cursore_%1").arg(++progressivo);
}

}  // namespace

Cursore::Cursore(DbAzienda& db, const QString& conn, const QString& sql) : Cursore(db.ConnessioneDi(conn), sql) {}

Cursore::Cursore(std::shared_ptr<Connessione> connessione, const QString& sql) : m_connessione(std::move(connessione))
{
    const QString istruzione = RisolviRiferimentiEsterni(*m_connessione, sql);
    if (m_connessione->DialettoConn() == Dialetto::Postgres && PrimaParola(istruzione) == QLatin1String("SELECT")) {
        const QString nome = NuovoNomeCursore();
        m_connessione->Esegui(QStringLiteral("DECLARE ") + nome + QStringLiteral(" NO SCROLL CURSOR WITH HOLD FOR ")
                              + istruzione);
        m_cursoreServer = nome;
        Blocco();
        m_mappa = MappaColonne::Costruisci(m_righe.Record(), istruzione, m_connessione->CatalogoConn(),
                                           m_connessione->DialettoConn());
        return;
    }
    Connessione::Selezione selezione = m_connessione->Seleziona(istruzione);
    m_righe = std::move(selezione.righe);
    m_mappa = std::move(selezione.mappa);
}

// A statement of SQLite is kept by the connection for the next query of the
// same shape; a server cursor is closed.
Cursore::~Cursore()
{
    m_righe.Chiudi();
    if (m_cursoreServer.isEmpty()) return;
    m_righe = Risultato();
    // A cursor the connection lost already (its transaction rolled back, the
    // link broken) needs no closing; a destructor has no caller to tell.
    try {
        const RipristinoPerIstruzione ripristino;
        m_connessione->Esegui(QStringLiteral("CLOSE ") + m_cursoreServer);
    } catch (const ErroreRuntime&) {
    }
}

void Cursore::Blocco()
{
    m_righe.Chiudi();
    // The cursor mapped its columns once, from the first block.
    m_righe = m_connessione->SelezionaSenzaMappa(QStringLiteral("FETCH FORWARD %1 FROM ").arg(kRigheBlocco)
                                                 + m_cursoreServer);
    m_righeBlocco = 0;
}

bool Cursore::Avanza()
{
    if (m_righe.Avanza()) {
        ++m_righeBlocco;
        return true;
    }
    // A block shorter than asked was the last one.
    if (m_cursoreServer.isEmpty() || m_righeBlocco < kRigheBlocco) return false;
    Blocco();
    if (!m_righe.Avanza()) return false;
    ++m_righeBlocco;
    return true;
}

int Cursore::Indice(const QString& colonna) const
{
    return m_mappa->Indice(colonna);
}

int Cursore::NumeroColonne() const
{
    return int(m_mappa->colonne.size());
}

const QString& Cursore::NomeColonna(int indice) const
{
    return m_mappa->colonne.at(indice).nome;
}

QVariant Cursore::Valore(int indice) const
{
    if (indice < 0) return QVariant();
    return m_righe.Letto(indice, m_mappa->colonne.at(indice).lettura);
}

int Cursore::IndiceRichiesto(const QString& colonna) const
{
    const int indice = Indice(colonna);
    if (indice < 0) {
        throw ErroreRuntime(3265, QStringLiteral("Elemento non trovato in questo insieme: %1").arg(colonna),
                            QStringLiteral("Cursore"));
    }
    return indice;
}

QVariant Cursore::Valore(const QString& colonna) const
{
    return Valore(IndiceRichiesto(colonna));
}
