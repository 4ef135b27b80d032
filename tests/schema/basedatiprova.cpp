#include "tests/schema/basedatiprova.h"

#include "platform/data/registroodbc.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <gtest/gtest.h>

namespace {

std::atomic<int> progressivo{0};

QString NuovoNome(const char* prefisso)
{
    return QStringLiteral("%1_%2_%3")
        .arg(QLatin1String(prefisso))
        .arg(QCoreApplication::applicationPid())
        .arg(++progressivo);
}

}  // namespace

bool BaseDatiProva::PostgresDisponibile()
{
    return !qEnvironmentVariableIsEmpty("CARDELLO_ODBC_CONNECT");
}

QString ConnessionePostgres(const QString& database)
{
    QString connessione = qEnvironmentVariable("CARDELLO_ODBC_CONNECT");
    if (connessione.startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive)) connessione = connessione.mid(5);
    // Opened as the program opens its own: without the driver's log.
    connessione = ConRegistroOdbcSpento(connessione);
    if (database.isEmpty()) return connessione;
    static const QRegularExpression attributo(QStringLiteral("(^|;)\\s*DATABASE\\s*=[^;]*"),
                                              QRegularExpression::CaseInsensitiveOption);
    if (connessione.contains(attributo))
        return QString(connessione).replace(attributo, QStringLiteral("\\1DATABASE=") + database);
    return connessione + QStringLiteral(";DATABASE=") + database;
}

BaseDatiProva::BaseDatiProva(Dialetto dialetto) : m_dialetto(dialetto), m_connessione(NuovoNome("prova"))
{
    if (dialetto == Dialetto::Sqlite) {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connessione);
        m_db.setDatabaseName(File(QStringLiteral("azienda.db")));
        if (!m_db.open()) m_errore = m_db.lastError().text();
        return;
    }
    m_nomePostgres = NuovoNome("cardello_prova").toLower();
    m_admin = m_connessione + QStringLiteral("_admin");
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_admin);
        admin.setDatabaseName(ConnessionePostgres());
        if (!admin.open()) {
            m_errore = admin.lastError().text();
            return;
        }
        QSqlQuery q(admin);
        if (!q.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'")
                        .arg(m_nomePostgres))) {
            m_errore = q.lastError().text();
            m_nomePostgres.clear();
            return;
        }
    }
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connessione);
    m_db.setDatabaseName(ConnessionePostgres(m_nomePostgres));
    if (!m_db.open()) m_errore = m_db.lastError().text();
}

BaseDatiProva::~BaseDatiProva()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connessione);
    if (m_admin.isEmpty()) return;
    {
        QSqlDatabase admin = QSqlDatabase::database(m_admin);
        if (!m_nomePostgres.isEmpty() && admin.isOpen()) {
            QSqlQuery q(admin);
            if (!q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_nomePostgres))) {
                ADD_FAILURE() << "Database di prova non eliminato: " << q.lastError().text().toStdString();
            }
        }
        admin.close();
    }
    QSqlDatabase::removeDatabase(m_admin);
}
