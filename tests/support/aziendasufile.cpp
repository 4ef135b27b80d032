/*
 * Keeps SQLite company files in a temporary folder. Crea selects the current file and applies the
 * schema; the Scrivi overloads and Esegui all pass through one function that opens a connection
 * for the call and closes it afterwards. Copies carry the write-ahead log along with the database.
 */
#include "tests/support/aziendasufile.h"

#include "platform/data/dbazienda.h"
#include "schema/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>

namespace {

QString ModelloCartella(AziendaSuFile::Cartella cartella)
{
    const QString nome = QCoreApplication::applicationName().isEmpty() ? QStringLiteral("cardello")
                                                                       : QCoreApplication::applicationName();
    const QString radice = cartella == AziendaSuFile::Cartella::Memoria && QDir(QStringLiteral("/dev/shm")).exists()
                               ? QStringLiteral("/dev/shm")
                               : QDir::tempPath();
    // QTemporaryDir replaces the six X with random characters, giving each value its own folder.
    return radice + u'/' + nome + QStringLiteral("-XXXXXX");
}

}  // namespace

AziendaSuFile::AziendaSuFile(Cartella cartella) : m_cartella(ModelloCartella(cartella)) {}

AziendaSuFile& AziendaSuFile::Crea(const QString& nome, Schemi schemi)
{
    m_file = Percorso(nome);
    RimuoviAzienda(m_file);
    // SQLite takes a zero-length file as an empty database, which the schema then fills.
    QFile(m_file).open(QIODevice::WriteOnly);
    return Scrivi([schemi](QSqlDatabase& sql) {
        ApplicaSchemaAzienda(sql, Dialetto::Sqlite);
        if (schemi == Schemi::AziendaEMenu) ApplicaSchemaMenu(sql, Dialetto::Sqlite);
    });
}

AziendaSuFile& AziendaSuFile::Scrivi(const std::function<void(DbAzienda& db, const QString& conn)>& scrivi)
{
    DbAzienda db;
    const QString conn = db.ApriConnessione(m_file);
    scrivi(db, conn);
    db.ChiudiConnessione(conn);
    return *this;
}

AziendaSuFile& AziendaSuFile::Scrivi(const std::function<void(QSqlDatabase& sql)>& scrivi)
{
    return Scrivi([&scrivi](DbAzienda& db, const QString& conn) {
        QSqlDatabase sql = db.Database(conn);
        scrivi(sql);
    });
}

AziendaSuFile& AziendaSuFile::Esegui(const QString& sql)
{
    return Scrivi([&sql](DbAzienda& db, const QString& conn) { db.Execute(conn, sql); });
}

QString AziendaSuFile::Copia(const QString& nome, const QString& da) const
{
    const QString file = Percorso(nome);
    CopiaAzienda(da.isEmpty() ? m_file : da, file);
    return file;
}

bool CopiaAzienda(const QString& da, const QString& a)
{
    // QFile::copy does not overwrite, so the destination has to go first.
    RimuoviAzienda(a);
    // A missing log is normal. One that cannot be copied stops the work before the main file, so
    // no copy appears without its last commits. The -shm file is not needed: SQLite rebuilds it
    // from the log.
    if (QFile::exists(da + QStringLiteral("-wal"))
        && !QFile::copy(da + QStringLiteral("-wal"), a + QStringLiteral("-wal")))
        return false;
    return QFile::copy(da, a);
}

void RimuoviAzienda(const QString& file)
{
    // The empty suffix removes the database file itself.
    for (const char* suffisso : {"", "-wal", "-shm", "-journal"}) QFile::remove(file + QLatin1String(suffisso));
}

QString IntegritaAzienda(const QString& file)
{
    const QString nome = QStringLiteral("integrita");
    QString esito;
    {
        // The inner block destroys the query and the handle before removeDatabase, which would
        // otherwise warn that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(file);
        QSqlQuery q(db);
        esito = db.open() && q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next()
                    ? q.value(0).toString()
                    : QStringLiteral("illeggibile");
    }
    QSqlDatabase::removeDatabase(nome);
    return esito;
}
