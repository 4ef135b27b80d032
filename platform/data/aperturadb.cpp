#include "platform/data/aperturadb.h"

#include "platform/data/attesaoccupato.h"
#include "platform/data/erroridb.h"
#include "platform/data/fileaperto.h"
#include "platform/data/handleodbc.h"
#include "platform/data/livelloripristinoodbc.h"
#include "platform/data/nomedatabase.h"
#include "platform/data/registroodbc.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <memory>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

namespace {

[[noreturn]] void Fallita(QSqlDatabase& db, const QString& nomeConn, const ErroreRuntime& errore)
{
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(nomeConn);
    throw errore;
}

// What an ODBC opening that failed says first, before the driver's lines.
const QString kServerNonRaggiunto = QStringLiteral(
    "Connessione al server del database non riuscita: controllare che il server sia acceso e raggiungibile da "
    "questo computer e che i dati della connessione (server, porta, database) siano giusti, poi ripetere "
    "l'operazione.");
const QString kAccessoRifiutato = QStringLiteral(
    "Il server del database ha rifiutato l'accesso: controllare il nome utente e la password della connessione, "
    "poi ripetere l'operazione.");

// The server tells a refused login only in its message, which Qt passes on as text.
bool LoginRifiutato(const QString& testo)
{
    static const char* const segni[] = {"password authentication failed",
                                        "authentication failed",
                                        "Login failed",
                                        "autenticazione",
                                        "no password supplied",
                                        "role \""};
    for (const char* segno : segni) {
        if (testo.contains(QLatin1String(segno), Qt::CaseInsensitive)) return true;
    }
    return false;
}

// Qt's ODBC driver puts "DSN=" in front of a name that holds neither
// "DRIVER=" nor "SERVER=" (and "FILEDSN=" when it mentions ".dsn"): a connect
// string that begins with "DSN=" goes to it without that prefix.
QString NomePerQt(const QString& stringa)
{
    if (stringa.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive)
        || stringa.contains(QLatin1String("SERVER="), Qt::CaseInsensitive))
        return stringa;
    if (stringa.startsWith(QLatin1String("DSN="), Qt::CaseInsensitive)) return stringa.mid(4);
    return stringa;
}

// A file on the write-ahead log (format bytes 18 and 19 of its header at 2)
// without the log's companions beside it: no program has it open.
bool SuRegistroSenzaCompagni(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray testata = f.read(20);
    if (testata.size() < 20 || testata.at(18) != 2 || testata.at(19) != 2) return false;
    return !QFileInfo::exists(file + QStringLiteral("-wal")) && !QFileInfo::exists(file + QStringLiteral("-shm"));
}

}  // namespace

FileDatabaseAperto ApriFileDatabase(const QString& nomeConn, const QString& file, bool solaLettura,
                                    std::optional<GiornaleSqlite> giornale)
{
    if (!QFileInfo(file).isFile()) {
        throw ErroreFileNonTrovato(file);
    }
    auto aperto = std::make_shared<FileAperto>(file);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeConn);
    db.setDatabaseName(file);
    if (!aperto->Scrive()) {
        // Nothing is written beside a file that cannot be written: a file on
        // the log that no program has open is read as it stands, since no
        // program can write it without creating the log's companions first.
        if (!aperto->Scrivibile() && SuRegistroSenzaCompagni(file)) {
            db.setDatabaseName(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1"));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        } else {
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        }
    }
    if (!db.open()) Fallita(db, nomeConn, ErroreConnessione(db.lastError(), Dialetto::Sqlite, QString()));
    // Before the first read: every read from here on waits while another
    // program writes the file, however that program holds it.
    aperto->Attendi(db);
    AttesaOccupato* attesa = aperto->Attesa();
    const AttesaOccupato::Ambito ambito(attesa);
    // A read the user gave up fails with that, another program's lock naming who has the file open.
    const auto daMostrare = [&aperto](const ErroreRuntime& e) { return aperto->ErroreDaMostrare(e).value_or(e); };
    // SQLite opens any file; the first read tells whether it is a database.
    QSqlQuery prova(db);
    if (!prova.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        const ErroreRuntime errore = daMostrare(ErroreIstruzione(prova, Dialetto::Sqlite, QString()));
        prova = QSqlQuery();
        Fallita(db, nomeConn,
                errore.numero() == ErroriDb::FormatoNonRiconosciuto ? ErroreRuntime(
                    errore.numero(), QStringLiteral("Formato di database non riconosciuto: '%1'.").arg(file))
                                                                    : errore);
    }
    prova = QSqlQuery();
    try {
        ImpostaGiornale(db, file, giornale, aperto->Presenza(), aperto->Rete(), !aperto->Scrive());
        // Asked to read only, a file that can be written is still opened for
        // writing, refusing every write: so that, the last to close it, this
        // connection folds the log back and removes its companions.
        if (solaLettura && aperto->Scrive()) {
            QSqlQuery soloLettura(db);
            if (!soloLettura.exec(QStringLiteral("PRAGMA query_only=ON")))
                throw ErroreIstruzione(soloLettura, Dialetto::Sqlite, QString());
        }
    } catch (const ErroreRuntime& errore) {
        Fallita(db, nomeConn, daMostrare(errore));
    }
    return {.db = db, .file = std::move(aperto)};
}

QSqlDatabase ApriOrigineOdbc(const QString& nomeConn, const QString& stringaConnessione, const QString& utente,
                             const QString& password)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), nomeConn);
    db.setDatabaseName(NomePerQt(ConLivelloRipristinoOdbc(ConRegistroOdbcSpento(stringaConnessione))));
    if (!utente.isEmpty()) db.setUserName(ValoreAttributoOdbc(utente));
    if (!password.isEmpty()) db.setPassword(ValoreAttributoOdbc(password));
    if (!db.open()) {
        const QSqlError errore = db.lastError();
        const bool rifiutato = LoginRifiutato(errore.text());
        // The server's own text, else Qt's.
        const QString testoDriver =
            errore.databaseText().trimmed().isEmpty() ? errore.text().trimmed() : errore.databaseText().trimmed();
        Fallita(db, nomeConn,
                ErroreRuntime(rifiutato ? ErroriDb::AccessoNegato : ErroriDb::ConnessioneFallita,
                              FraseETestoDriver(rifiutato ? kAccessoRifiutato : kServerNonRaggiunto, testoDriver)));
    }
    return db;
}

Dialetto DialettoOdbc(const QSqlDatabase& db)
{
    void* connessione = HandleOdbc(db.driver()->handle());
    if (!connessione) return Dialetto::SqlServer;
    SQLCHAR prodotto[128] = {};
    SQLSMALLINT lunghezza = 0;
    if (!SQL_SUCCEEDED(SQLGetInfoA(connessione, SQL_DBMS_NAME, prodotto, sizeof prodotto, &lunghezza))) {
        return Dialetto::SqlServer;
    }
    const QString nome = QString::fromLatin1(reinterpret_cast<const char*>(prodotto));
    return nome.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) ? Dialetto::Postgres : Dialetto::SqlServer;
}
