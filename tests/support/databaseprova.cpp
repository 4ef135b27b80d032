/*
 * Makes a throwaway company database for a test, as a SQLite file in a temporary folder or as a
 * new database on the PostgreSQL server. Both constructors go through Crea, which makes the
 * database and sets m_nomeDb, and then open it under m_conn. Creating and dropping server
 * databases runs on a separate administration session, since a database cannot be dropped from a
 * session of its own. The destructor closes the connection before what Crea made is removed.
 */
#include "tests/support/databaseprova.h"

#include "platform/util/errore.h"
#include "tests/support/aziendasufile.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

// The connect string with its DATABASE attribute set to `database`.
QString ConDatabase(const QString& stringa, const QString& database)
{
    QString s = stringa;
    static const QRegularExpression attributo(QStringLiteral("(^|;)\\s*DATABASE\\s*=[^;]*"),
                                              QRegularExpression::CaseInsensitiveOption);
    // With database x, "ODBC;Database=y;UID=u" becomes "ODBC;DATABASE=x;UID=u": group 1 puts back
    // the separator the match took. Without the attribute it is appended.
    if (s.contains(attributo)) return s.replace(attributo, QStringLiteral("\\1DATABASE=") + database);
    return s + QStringLiteral(";DATABASE=") + database;
}

}  // namespace

void DatabaseProva::SuServer(const QString& sql)
{
    // One session per thread for the whole test program: a case creates and
    // drops databases many times, and each new session costs the server more
    // than the statement it would run.
    thread_local DbAzienda amministrazione;
    thread_local const QString conn = amministrazione.ApriConnessione(StringaServer());
    amministrazione.Execute(conn, sql);
}

QString DatabaseProva::StringaDatabase(const QString& database)
{
    return ConDatabase(StringaServer(), database);
}

QString NomeMotore(Motore motore)
{
    return motore == Motore::Sqlite ? QStringLiteral("Sqlite") : QStringLiteral("Postgres");
}

QString DatabaseProva::StringaServer()
{
    return qEnvironmentVariable("CARDELLO_ODBC_CONNECT");
}

bool DatabaseProva::Disponibile(Motore motore)
{
    return motore == Motore::Sqlite || !StringaServer().isEmpty();
}

DatabaseProva::DatabaseProva(Motore motore) : m_motore(motore)
{
    Crea(QString());
    m_conn = m_db.ApriConnessione(m_nomeDb);
    if (motore == Motore::Postgres) {
        m_db.Execute(
            m_conn,
            QStringLiteral("CREATE COLLATION ci (provider = icu, locale = 'und-u-ks-level2', deterministic = false)"));
    }
}

DatabaseProva::DatabaseProva(Motore motore, const DatabaseProva& modello) : m_motore(motore)
{
    // PostgreSQL refuses a template that has sessions open. The engines must match too: a SQLite
    // model has an empty m_nomePostgres, which Crea takes as a request for an empty database.
    if (!modello.m_conn.isEmpty())
        throw ErroreRuntime(1, QStringLiteral("Il database di prova da copiare è ancora aperto"));
    Crea(motore == Motore::Sqlite ? modello.m_nomeDb : modello.m_nomePostgres);
    m_conn = m_db.ApriConnessione(m_nomeDb);
}

void DatabaseProva::Crea(const QString& modello)
{
    if (m_motore == Motore::Sqlite) {
        m_cartella = std::make_unique<QTemporaryDir>();
        m_nomeDb = m_cartella->filePath(QStringLiteral("azienda.db"));
        // A file of zero bytes is a valid empty SQLite database.
        const bool creato =
            modello.isEmpty() ? QFile(m_nomeDb).open(QIODevice::WriteOnly) : CopiaAzienda(modello, m_nomeDb);
        if (!creato) {
            throw ErroreRuntime(1, QStringLiteral("Impossibile creare il database di prova %1").arg(m_nomeDb));
        }
    } else {
        // The process id keeps test programs running side by side apart, the counter the databases
        // of one program: the second of process 4321 is cardello_prova_4321_2.
        static QAtomicInteger<int> contatore;
        m_nomePostgres =
            QStringLiteral("cardello_prova_%1_%2").arg(QCoreApplication::applicationPid()).arg(++contatore);
        // template0 accepts an encoding other than the server's default one.
        SuServer(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 ENCODING 'UTF8'")
                     .arg(m_nomePostgres, modello.isEmpty() ? QStringLiteral("template0") : modello));
        m_nomeDb = StringaDatabase(m_nomePostgres);
    }
}

void DatabaseProva::Chiudi()
{
    if (m_conn.isEmpty()) return;
    m_db.ChiudiConnessione(m_conn);
    m_conn.clear();
}

ContestoAzienda DatabaseProva::Contesto(MenuClient* menu)
{
    return {.db = &m_db, .connessione = m_conn, .dialetto = m_db.DialettoConn(m_conn), .menu = menu};
}

DatabaseProva::~DatabaseProva()
{
    // Members go in reverse order, so without this the temporary folder would go before m_db and
    // its open file.
    Chiudi();
    if (m_motore == Motore::Postgres) {
        try {
            SuServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_nomePostgres));
        } catch (const ErroreRuntime& e) {
            qWarning("Database di prova %s non eliminato: %s", qPrintable(m_nomePostgres), qPrintable(e.descrizione()));
        }
    }
}

void DatabaseProva::Applica(const QString& ddl)
{
    QString testo = ddl;
    if (m_motore == Motore::Postgres)
        testo.replace(QStringLiteral("COLLATE NOCASE"), QStringLiteral("COLLATE ci"), Qt::CaseInsensitive);
    // Semicolons inside a literal or a trigger body split as well, so such statements cannot pass
    // through here.
    for (const QString& istruzione : testo.split(u';')) {
        if (!istruzione.trimmed().isEmpty()) m_db.Execute(m_conn, istruzione);
    }
}
