#include "frame/upgrade/aggiornaazienda.h"

#include "frame/upgrade/aggiornaschema.h"
#include "frame/upgrade/pezziazienda.h"
#include "platform/data/altriprogrammi.h"
#include "platform/data/aperturadb.h"
#include "platform/data/erroridb.h"
#include "platform/data/giornalesqlite.h"
#include "platform/util/errore.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString FonteAggiornaAzienda = QStringLiteral("AggiornaAzienda");
const QString NomeConnessione = QStringLiteral("cardello-aggiornamento-azienda");
const QString Invariata = QStringLiteral(" L'azienda non è stata modificata.");

// The connection of the upgrade, closed and removed on every way out.
class Connessione {
public:
    Connessione() = default;
    ~Connessione()
    {
        if (!m_db.isValid()) return;
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(NomeConnessione);
    }
    Connessione(const Connessione&) = delete;
    Connessione& operator=(const Connessione&) = delete;

    QSqlDatabase& Db() { return m_db; }

private:
    QSqlDatabase m_db;
};

QString Pragma(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) throw ErroreIstruzione(q, Dialetto::Sqlite, FonteAggiornaAzienda);
    return q.next() ? q.value(0).toString().toLower() : QString();
}

// The refusal of a file another program has open, naming the programs
// whose entries refused it (`ostacoli`) where they tell who they are.
ErroreRuntime ApertoDaAltri(const QString& file, const QList<AltraPresenza>& ostacoli = {})
{
    return ErroreRuntime(
        ErroriDb::DatiBloccati,
        QStringLiteral("Il file dell'azienda '%1' è aperto da %2: %3 e rieseguire l'aggiornamento.")
                .arg(file,
                     AltriProgrammi(ostacoli, QStringLiteral(" (un lavoro, il menu o un altro programma che lo usa)")),
                     Chiuderlo(ostacoli))
            + SeNonInFunzione(ostacoli, file) + Invariata,
        FonteAggiornaAzienda);
}

// Takes the file for this connection alone until it closes: SQLite's
// exclusive lock, which another connection's open read or write (a program
// on the write-ahead log holds one as long as it keeps the file open)
// refuses.
void PrendiEsclusivo(QSqlDatabase& db, const QString& file)
{
    Pragma(db, QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("BEGIN EXCLUSIVE")) && q.exec(QStringLiteral("COMMIT"))) return;
    const ErroreRuntime e = ErroreIstruzione(q, Dialetto::Sqlite, FonteAggiornaAzienda);
    switch (e.numero()) {
    case ErroriDb::DatiBloccati: throw ApertoDaAltri(file);
    case ErroriDb::FormatoNonRiconosciuto:
        throw ErroreRuntime(e.numero(),
                            QStringLiteral("Il file '%1' non è il database di un'azienda.").arg(file) + Invariata,
                            FonteAggiornaAzienda);
    case ErroriDb::SolaLettura:
        throw ErroreRuntime(e.numero(),
                            QStringLiteral("Il file dell'azienda '%1' non può essere scritto: controllare i permessi "
                                           "del file e della sua cartella.")
                                    .arg(file)
                                + Invariata,
                            FonteAggiornaAzienda);
    default: throw e;
    }
}

// A name beside the file that no file has yet.
QString NomeCopia(const QString& file)
{
    const QString base = file + QStringLiteral(".prima-aggiornamento-")
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString nome = base;
    for (int n = 2; QFileInfo::exists(nome); ++n) nome = base + u'-' + QString::number(n);
    return nome;
}

// A consistent copy of the database (with what its write-ahead log holds),
// written by SQLite on the connection that holds the file: a second handle
// on the file opened and closed by this process would drop its locks.
void Copia(QSqlDatabase& db, const QString& copia)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("VACUUM INTO ?"));
    q.addBindValue(copia);
    if (q.exec()) return;
    const ErroreRuntime e = ErroreIstruzione(q, Dialetto::Sqlite, FonteAggiornaAzienda);
    QFile::remove(copia);
    throw ErroreRuntime(
        e.numero(),
        QStringLiteral("Impossibile scrivere la copia di sicurezza '%1': %2.").arg(copia, e.descrizione()) + Invariata,
        FonteAggiornaAzienda);
}

// The failure `e` of an upgrade that changed nothing, once the copy made
// before it is removed: a copy left behind would be mistaken for the copy of
// a change. The message says what became of it.
ErroreRuntime SenzaCopia(const ErroreRuntime& e, const QString& copia)
{
    const QString nota =
        QFile::remove(copia)
            ? QStringLiteral(" La copia di sicurezza fatta prima dell'aggiornamento è stata eliminata.")
            : QStringLiteral(
                  " La copia di sicurezza '%1', fatta prima dell'aggiornamento, non si è potuta eliminare: "
                  "l'azienda è com'era e la copia si può cancellare.")
                  .arg(copia);
    return ErroreRuntime(e.numero(), e.descrizione() + nota, e.fonte());
}

// The sessions still recorded belong to programs that no longer have the file
// (it is taken for the upgrade alone): ended, so that one that only stalled
// never writes again.
void ChiudiSessioni(QSqlDatabase& db)
{
    if (!OggettiAzienda(db, Dialetto::Sqlite).contains(QStringLiteral("sessioniazienda"))) return;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE SessioniAzienda SET Terminata = 'S', Fine = ? WHERE Terminata IS NULL"));
    q.addBindValue(QDateTime::currentDateTime());
    if (!q.exec()) throw ErroreIstruzione(q, Dialetto::Sqlite, FonteAggiornaAzienda);
}

EsitoAggiornamento AggiornaFile(const QString& file, const std::function<void(const QString&)>& avanza,
                                std::optional<GiornaleSqlite> giornale)
{
    if (!QFileInfo(file).isFile()) {
        throw ErroreFileNonTrovato(file, FonteAggiornaAzienda);
    }
    EsitoAggiornamento esito;
    bool eraWal = false;
    {
        // A program of the project that keeps the file open but idle on the
        // rollback journal holds no lock SQLite would see: its presence on
        // the file is.
        PresenzaFile presenza(file);
        if (!presenza.Esclusiva()) throw ApertoDaAltri(file, presenza.Ostacoli());
        Connessione c;
        QSqlDatabase& db = c.Db();
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), NomeConnessione);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        if (!db.open()) throw ErroreConnessione(db.lastError(), Dialetto::Sqlite, FonteAggiornaAzienda);
        PrendiEsclusivo(db, file);
        eraWal = Pragma(db, QStringLiteral("PRAGMA journal_mode")) == QLatin1String("wal");
        if (!PezziMancanti(db, Dialetto::Sqlite).isEmpty()) {
            const QString copia = NomeCopia(file);
            if (avanza) avanza(QStringLiteral("Copia di sicurezza dell'azienda..."));
            Copia(db, copia);
            try {
                esito.aggiunti = AggiornaSchema(db, Dialetto::Sqlite, avanza);
            } catch (const ErroreRuntime& e) {
                throw SenzaCopia(e, copia);
            }
            esito.copia = copia;
        }
        ChiudiSessioni(db);
    }
    // The journal changes only on the administrator's word, while no other
    // program holds the file: the upgrade's own connection is closed first.
    // Once elements were added, a failure here leaves them, and the copy, in
    // place: it is told beside them, not as a failed upgrade.
    esito.rollback = !eraWal;
    esito.giornaleChiesto = giornale;
    if (!giornale || (*giornale == GiornaleSqlite::Wal) == eraWal) return esito;
    try {
        if (*giornale == GiornaleSqlite::Wal) {
            esito.registroWal = ImpostaWalSenzaAltriProgrammi(file, true);
            esito.rollback = !esito.registroWal;
        } else {
            esito.passatoARollback = ImpostaRollbackSenzaAltriProgrammi(file);
            esito.rollback = true;
        }
    } catch (const ErroreRuntime& e) {
        if (esito.aggiunti.isEmpty()) throw;
        esito.erroreGiornale = e;
    }
    return esito;
}

EsitoAggiornamento AggiornaOrigine(const QString& stringa, const std::function<void(const QString&)>& avanza)
{
    Connessione c;
    QSqlDatabase& db = c.Db();
    db = ApriOrigineOdbc(NomeConnessione, stringa, QString(), QString());
    const Dialetto dialetto = DialettoOdbc(db);
    if (dialetto != Dialetto::Postgres) {
        throw ErroreRuntime(0,
                            QStringLiteral("L'aggiornamento è previsto per le aziende su file (SQLite) e su "
                                           "PostgreSQL: per questa origine dati vanno aggiunti a mano gli elementi "
                                           "mancanti.")
                                + Invariata,
                            FonteAggiornaAzienda);
    }
    EsitoAggiornamento esito;
    esito.aggiunti = AggiornaSchema(db, dialetto, avanza);
    return esito;
}

}  // namespace

EsitoAggiornamento AggiornaAzienda(const QString& nomeDb, const std::function<void(const QString&)>& avanza,
                                   std::optional<GiornaleSqlite> giornale)
{
    const QString prefisso = QStringLiteral("ODBC;");
    if (nomeDb.startsWith(prefisso, Qt::CaseInsensitive)) return AggiornaOrigine(nomeDb.mid(prefisso.size()), avanza);
    return AggiornaFile(nomeDb, avanza, giornale);
}

QStringList TestoEsito(const EsitoAggiornamento& esito)
{
    QStringList righe;
    if (esito.aggiunti.isEmpty()) {
        righe << QStringLiteral(
            "Nessun aggiornamento necessario: l'azienda ha già tutto quello che serve al programma.");
    } else {
        righe << QStringLiteral("Elementi aggiunti: %1").arg(esito.aggiunti.size());
        if (!esito.copia.isEmpty()) {
            righe << QStringLiteral("Copia di sicurezza dell'azienda com'era prima dell'aggiornamento: ") + esito.copia;
        }
    }
    if (esito.registroWal) righe << QStringLiteral("Il file dell'azienda ora usa il registro WAL (write-ahead log).");
    const bool rollbackChiesto = esito.giornaleChiesto == GiornaleSqlite::Rollback;
    if (esito.passatoARollback) {
        righe << QStringLiteral(
            "Il file dell'azienda ora usa il giornale di rollback: le postazioni lo possono aprire da una cartella di "
            "rete.");
    } else if (rollbackChiesto && esito.rollback && !esito.erroreGiornale) {
        righe << QStringLiteral("Il file dell'azienda usa già il giornale di rollback: è stato lasciato com'è.");
    }
    if (esito.rollback && !esito.erroreGiornale && !rollbackChiesto) {
        righe << QStringLiteral(
                     "Il file dell'azienda usa il giornale di rollback, che serve alle postazioni che lo aprono da una "
                     "cartella di rete. Se l'azienda è usata da questo solo computer, il registro WAL (più veloce) si "
                     "imposta, con tutti i programmi chiusi, con: %1 --registro-wal <file dell'azienda>")
                     .arg(ComandoAggiornamento());
    }
    if (esito.erroreGiornale) {
        righe << QStringLiteral("Il giornale del file dell'azienda non è stato cambiato (errore %1): %2")
                     .arg(esito.erroreGiornale->numero())
                     .arg(esito.erroreGiornale->descrizione());
    }
    return righe;
}
