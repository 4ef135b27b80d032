/*
 * Keeps the open connections under generated names and passes each call on to the connection its
 * name stands for. ApriConnessione chooses between a SQLite file and an ODBC source by the kind of
 * database name, and returns the name that the other methods take. Those methods look it up
 * through ConnessioneDi where an unknown name must be an error, and straight in the maps where it
 * must do no harm. The journal and credential properties are read while opening, so they have to
 * be set before it.
 */
#include "platform/data/dbazienda.h"

#include "platform/data/aperturadb.h"
#include "platform/data/connessione.h"
#include "platform/data/erroridb.h"
#include "platform/data/fileaperto.h"
#include "platform/data/giornalesqlite.h"
#include "platform/data/nomeci.h"
#include "platform/data/nomedatabase.h"
#include "platform/data/recinto.h"
#include "platform/data/riferimentiesterni.h"

#include <QAtomicInteger>

namespace {

QString FonteDbAzienda()
{
    return QStringLiteral("DbAzienda");
}

const QString SuffissoTipoSql = QStringLiteral(":DbTipoSql");
const QString ProprietaGiornale = QStringLiteral("GiornaleSqlite");

// Qt SQL connection names are process-wide: each open gets a new one.
QString NuovoNomeConnessione()
{
    // Shared by all DbAzienda objects, and atomic so that two threads opening at once get
    // different names. The first is DbAzienda1.
    static QAtomicInteger<int> contatore;
    return QStringLiteral("DbAzienda%1").arg(++contatore);
}

}  // namespace

// The first three maps have the connection name as key, the last the property name. Members are
// destroyed in reverse order, so the bare session pointers go before the connections that own the
// sessions.
struct DbAzienda::Stato {
    QHash<NomeCI, std::shared_ptr<Connessione>> connessioni;
    // The session of each connection that records one: the connection owns it.
    QHash<NomeCI, SessioneAzienda*> sessioni;
    // The count of the last Execute only; EseguiConValori does not touch it.
    QHash<NomeCI, long> recordAggiornati;
    QHash<NomeCI, QVariant> proprieta;
};

DbAzienda::DbAzienda() : d(std::make_unique<Stato>()) {}

// Defined here, where Stato is complete, because unique_ptr needs the whole type to delete it.
DbAzienda::~DbAzienda() = default;

// The unnamed parameters have no effect, and `connect` serves only the ODBC branch. The connection
// enters the map last, so an error while opening leaves no entry for it there.
QString DbAzienda::ApriConnessione(const QString& nomeDb, int, bool, bool solaLettura, const QString& connect)
{
    const QString nomeConn = NuovoNomeConnessione();
    const TipoNomeDb tipo = TipoNome(nomeDb);
    std::shared_ptr<Connessione> connessione;
    if (tipo == TipoNomeDb::FileDatabase) {
        // A property never set comes back as an empty text, which ends below as no journal asked
        // for.
        const QString testoGiornale = Proprieta(ProprietaGiornale).toString();
        const std::optional<GiornaleSqlite> giornale = GiornaleDaTesto(testoGiornale);
        if (!giornale) {
            throw ErroreRuntime(ErroriDb::Generico,
                                QStringLiteral("Impostazione GiornaleSqlite non valida: '%1' (valori ammessi: WAL, "
                                               "Rollback).")
                                    .arg(testoGiornale.trimmed()),
                                FonteDbAzienda());
        }
        // No setting asks for no journal: the file keeps the one it has.
        const std::optional<GiornaleSqlite> chiesto = testoGiornale.trimmed().isEmpty() ? std::nullopt : giornale;
        FileDatabaseAperto aperto = ApriFileDatabase(nomeConn, nomeDb, solaLettura, chiesto);
        // Kept apart because the next line moves aperto.file into the connection, while the
        // session still needs the file.
        const std::shared_ptr<FileAperto> file = aperto.file;
        connessione = std::make_shared<Connessione>(std::move(aperto.db), Dialetto::Sqlite, std::move(aperto.file));
        // A file opened for reading only records no session: it writes nothing.
        if (!solaLettura && file->Scrive()) {
            auto sessione = std::make_unique<SessioneAzienda>(*connessione, *file);
            // A session that did not register is dropped at the end of this block, and SessioneDi
            // then gives null for the connection.
            if (sessione->Registrata()) {
                // The pointer is taken before the move below, which leaves `sessione` empty.
                d->sessioni.insert(NomeCI(nomeConn), sessione.get());
                connessione->ImpostaVerifica(std::move(sessione));
            }
        }
    } else {
        // A full connect string carries its own credentials; the others take the properties.
        const bool conCredenziali = tipo != TipoNomeDb::StringaOdbc;
        QSqlDatabase db =
            ApriOrigineOdbc(nomeConn, StringaOdbc(tipo, nomeDb, connect),
                            conCredenziali ? Proprieta(QStringLiteral("DbSqlPubUID")).toString() : QString(),
                            conCredenziali ? Proprieta(QStringLiteral("DbSqlPubPWD")).toString() : QString());
        // Asked before db is moved into the connection on the next line.
        const Dialetto dialetto = DialettoOdbc(db);
        connessione = std::make_shared<Connessione>(std::move(db), dialetto);
    }
    d->connessioni.insert(NomeCI(nomeConn), connessione);
    return nomeConn;
}

void DbAzienda::ChiudiConnessione(const QString& conn)
{
    // The pointer goes first, since removing the connection may destroy the session it points to.
    // An unknown name is no error in any of the three maps. The connection itself lives on while
    // someone else, such as a Cursore, shares it.
    d->sessioni.remove(NomeCI(conn));
    d->connessioni.remove(NomeCI(conn));
    d->recordAggiornati.remove(NomeCI(conn));
}

bool DbAzienda::Aperta(const QString& conn) const
{
    return d->connessioni.contains(NomeCI(conn));
}

quint64 DbAzienda::Apertura(const QString& conn) const
{
    return ConnessioneDi(conn)->Apertura();
}

// The caller gets a share of the ownership, so the connection outlives a ChiudiConnessione made
// while it is in use.
std::shared_ptr<Connessione> DbAzienda::ConnessioneDi(const QString& conn) const
{
    auto trovata = d->connessioni.constFind(NomeCI(conn));
    if (trovata == d->connessioni.constEnd()) {
        throw ErroreRuntime(ErroriDb::OggettoNonValido, QStringLiteral("Connessione '%1' non aperta.").arg(conn),
                            FonteDbAzienda());
    }
    return *trovata;
}

long DbAzienda::Execute(const QString& conn, const QString& sql, int)
{
    const auto connessione = ConnessioneDi(conn);
    // References are resolved here only; EseguiConValori and the reading methods pass their text
    // on as it is. If the statement throws, the count of the Execute before it stays.
    const long n = connessione->Esegui(RisolviRiferimentiEsterni(*connessione, sql));
    d->recordAggiornati.insert(NomeCI(conn), n);
    return n;
}

long DbAzienda::RecordAggiornati(const QString& conn) const
{
    // Called for its error on a name that is not open. An open connection with no Execute yet
    // gives 0.
    ConnessioneDi(conn);
    return d->recordAggiornati.value(NomeCI(conn), 0);
}

QVariant DbAzienda::Proprieta(const QString& chiave, long) const
{
    // "DbAzienda3:DbTipoSql" asks whether connection DbAzienda3 speaks SQL Server. The answer
    // comes from the connection, so a value stored under such a key is not returned, and a closed
    // connection raises the error.
    if (chiave.endsWith(SuffissoTipoSql, Qt::CaseInsensitive)) {
        const QString conn = chiave.left(chiave.size() - SuffissoTipoSql.size());
        return ConnessioneDi(conn)->DialettoConn() == Dialetto::SqlServer;
    }
    // The default is an empty text rather than an invalid QVariant.
    return d->proprieta.value(NomeCI(chiave), QString());
}

void DbAzienda::ImpostaProprieta(const QString& chiave, long, const QVariant& valore)
{
    d->proprieta.insert(NomeCI(chiave), valore);
}

bool DbAzienda::EsisteTabella(const QString& conn, const QString& tabella)
{
    return ConnessioneDi(conn)->CatalogoConn().TabellaDi(tabella) != nullptr;
}

bool DbAzienda::EsisteCampo(const QString& conn, const QString& tabella, const QString& campo)
{
    const auto t = ConnessioneDi(conn)->CatalogoConn().TabellaDi(tabella);
    // A table that does not exist gives false here, while Campi raises an error for it.
    return t && t->IndiceColonna(campo) >= 0;
}

QList<CampoTabella> DbAzienda::Campi(const QString& conn, const QString& tabella)
{
    const auto t = ConnessioneDi(conn)->CatalogoConn().TabellaDi(tabella);
    if (!t) {
        throw ErroreRuntime(ErroriDb::TabellaInesistente, QStringLiteral("La tabella '%1' non esiste.").arg(tabella),
                            FonteDbAzienda());
    }
    QList<CampoTabella> campi;
    // The table name comes from the catalogue, not from the caller's spelling. The last field
    // falls back to the column's name when the catalogue has no other spelling.
    for (const ColonnaCatalogo& c : t->colonne)
        campi.append({c.nome, c.tipo.codice, c.chiave, t->nome, c.grafia.isEmpty() ? c.nome : c.grafia});
    return campi;
}

void DbAzienda::BeginTrans(const QString& conn)
{
    ConnessioneDi(conn)->Inizia();
}
void DbAzienda::CommitTrans(const QString& conn)
{
    ConnessioneDi(conn)->Conferma();
}
void DbAzienda::Rollback(const QString& conn)
{
    ConnessioneDi(conn)->Annulla();
}
int DbAzienda::LivelloTransazione(const QString& conn) const
{
    return ConnessioneDi(conn)->Livello();
}
void DbAzienda::DopoConferma(const QString& conn, std::function<void()> azione)
{
    ConnessioneDi(conn)->DopoConferma(std::move(azione));
}
void DbAzienda::IniziaDurevole(const QString& conn)
{
    ConnessioneDi(conn)->IniziaDurevole();
}
void DbAzienda::FineDurevole(const QString& conn)
{
    // Looked up directly, so ending after the connection was closed does nothing, whereas
    // IniziaDurevole raises an error on a closed one.
    const auto trovata = d->connessioni.constFind(NomeCI(conn));
    if (trovata != d->connessioni.constEnd()) (*trovata)->FineDurevole();
}
long DbAzienda::EseguiConValori(const QString& conn, const QString& sql, const QList<QVariant>& valori)
{
    return ConnessioneDi(conn)->EseguiConValori(sql, valori);
}

QList<QVariant> DbAzienda::LeggiRigaConValori(const QString& conn, const QString& sql, const QList<QVariant>& valori)
{
    return ConnessioneDi(conn)->LeggiRiga(sql, valori);
}

QList<QVariant> DbAzienda::LeggiRigaLetta(const QString& conn, const QString& sql, const QList<QVariant>& valori)
{
    return ConnessioneDi(conn)->LeggiRigaLetta(sql, valori);
}

QList<QList<QVariant>> DbAzienda::LeggiRigheLette(const QString& conn, const QString& sql,
                                                  const QList<QVariant>& valori, ColonneDellaChiave dellaChiave)
{
    return ConnessioneDi(conn)->LeggiRigheLette(sql, valori, dellaChiave);
}

Dialetto DbAzienda::DialettoConn(const QString& conn) const
{
    return ConnessioneDi(conn)->DialettoConn();
}
// Copies of a QSqlDatabase share one connection, so what the caller does with the result acts on
// the connection held here.
QSqlDatabase DbAzienda::Database(const QString& conn) const
{
    return ConnessioneDi(conn)->Database();
}

// Raises the error when the connection is not open, and gives null when it is open without a
// session: an ODBC source, a file opened for reading only, or a session that did not register. The
// pointer is borrowed from the connection and must not be kept past its closing.
SessioneAzienda* DbAzienda::SessioneDi(const QString& conn) const
{
    ConnessioneDi(conn);
    return d->sessioni.value(NomeCI(conn));
}

void DbAzienda::TerminaSessioniAbbandonate(const QString& conn)
{
    if (SessioneAzienda* sessione = SessioneDi(conn)) sessione->TerminaAbbandonate();
}

std::optional<AltraSessione> DbAzienda::PrendiChiave(const QString& conn, const QString& chiave)
{
    SessioneAzienda* sessione = SessioneDi(conn);
    // Without a session no key is recorded anywhere, and the answer is nullopt.
    return sessione ? sessione->Prendi(chiave) : std::nullopt;
}

void DbAzienda::LasciaChiave(const QString& conn, const QString& chiave)
{
    // Unlike PrendiChiave this raises nothing on a closed connection, so a key can be let go
    // during cleanup after the closing.
    if (SessioneAzienda* sessione = d->sessioni.value(NomeCI(conn))) sessione->Lascia(chiave);
}

std::shared_ptr<const FileAperto> DbAzienda::FileDi(const QString& conn) const
{
    return ConnessioneDi(conn)->File();
}

bool DbAzienda::ProgrammaTerminato(const QString& conn) const
{
    const SessioneAzienda* sessione = d->sessioni.value(NomeCI(conn));
    // False also for an unknown name or a connection without a session.
    return sessione && sessione->Terminata();
}

// Returns the error instead of throwing it, so that the caller chooses when to raise it. With no
// session to ask, the general error stands in.
ErroreRuntime DbAzienda::ErroreTermine(const QString& conn) const
{
    const SessioneAzienda* sessione = d->sessioni.value(NomeCI(conn));
    return sessione ? sessione->ErroreTermine() : ErroreProgrammaTerminato();
}
