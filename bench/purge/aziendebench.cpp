/*
 * Builds a generated company on SQLite or PostgreSQL and hands out throwaway copies of it. CreaCon
 * sets the order for both: NuovaBase makes an empty database, the schema goes in, then the
 * caller's data, and the connection closes. Copia may be called only after that, and Rilascia
 * frees a copy's name for the next run. A SQLite copy is a file in a temporary folder, a
 * PostgreSQL one a database cloned on the server through a separate administrative connection.
 */
#include "bench/purge/aziendebench.h"

#include "bench/cartellabench.h"
#include "platform/data/dbazienda.h"
#include "platform/util/errore.h"
#include "schema/schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <utility>

void AziendaBench::CreaCon(const std::function<void(DbAzienda& db, const QString& conn)>& scrivi)
{
    DbAzienda db;
    const QString nome = NuovaBase();
    const QString conn = db.ApriConnessione(nome);
    const Dialetto dialetto = db.DialettoConn(conn);
    {
        QSqlDatabase sql = db.Database(conn);
        ApplicaSchemaAzienda(sql, dialetto);
    }
    scrivi(db, conn);
    if (dialetto == Dialetto::Postgres) db.Execute(conn, QStringLiteral("ANALYZE"));
    // Must come before the first Copia: PostgreSQL refuses a template database that has other
    // sessions, and on SQLite the database file is copied alone, without a log beside it.
    db.ChiudiConnessione(conn);
}

namespace {

class Sqlite : public AziendaBench {
public:
    QString Motore() const override { return QStringLiteral("SQLite"); }
    Dialetto DialettoAzienda() const override { return Dialetto::Sqlite; }
    QString Copia(const QString& nome) override
    {
        const QString file = m_cartella.filePath(nome + QStringLiteral(".db"));
        // QFile::copy never overwrites, so a name not yet released ends here too.
        if (!QFile::copy(Base(), file)) throw ErroreRuntime(0, QStringLiteral("Copia non riuscita: ") + file);
        return file;
    }
    void Rilascia(const QString& nome) override
    {
        // The write-ahead log and its index go with the file: a copy made next
        // under the same name must not find the old one's log.
        const QString file = m_cartella.filePath(nome + QStringLiteral(".db"));
        if (!QFile::remove(file)) throw ErroreRuntime(0, QStringLiteral("Copia non eliminata: ") + file);
        for (const char* suffisso : {"-wal", "-shm", "-journal"}) QFile::remove(file + QLatin1String(suffisso));
    }

protected:
    QString NuovaBase() override
    {
        // Leaves an empty file, which SQLite takes as a new database without tables.
        QFile(Base()).open(QIODevice::WriteOnly);
        return Base();
    }

private:
    QString Base() const { return m_cartella.filePath(QStringLiteral("azienda.db")); }
    QTemporaryDir m_cartella{ModelloCartellaBench(QStringLiteral("azienda"))};
};

class Postgres : public AziendaBench {
public:
    explicit Postgres(QString server)
        : m_server(std::move(server)),
          m_prefisso(QStringLiteral("bench_purge_%1_%2_").arg(QCoreApplication::applicationPid()).arg(++s_aziende))
    {
        m_conn = m_amministrazione.ApriConnessione(m_server);
    }
    // Drops the base and the copies not released. Each drop has its own try, so that one failure
    // neither leaves the destructor nor stops the others.
    ~Postgres() override
    {
        for (const QString& nome : m_creati) {
            try {
                Elimina(nome);
            } catch (const ErroreRuntime& e) {
                std::fprintf(stderr, "Database %s non eliminato: %s\n", qPrintable(nome), qPrintable(e.descrizione()));
            }
        }
    }
    QString Motore() const override { return QStringLiteral("PostgreSQL"); }
    Dialetto DialettoAzienda() const override { return Dialetto::Postgres; }
    QString Copia(const QString& nome) override
    {
        return Crea(m_prefisso + nome, QStringLiteral(" TEMPLATE ") + m_prefisso + QStringLiteral("base"));
    }
    void Rilascia(const QString& nome) override
    {
        Elimina(m_prefisso + nome);
        m_creati.removeAll(m_prefisso + nome);
    }

protected:
    QString NuovaBase() override
    {
        // PostgreSQL accepts an encoding other than the template's only from template0.
        return Crea(m_prefisso + QStringLiteral("base"), QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8'"));
    }

private:
    void Elimina(const QString& nome)
    {
        // FORCE ends the sessions still on the database. Neither this nor CREATE DATABASE can run
        // inside a transaction block, so m_conn must have none open.
        m_amministrazione.Execute(m_conn, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nome));
    }
    QString Crea(const QString& nome, const QString& modello)
    {
        m_amministrazione.Execute(m_conn, QStringLiteral("CREATE DATABASE ") + nome + modello);
        // Listed only once created, so the destructor never drops a database that was already
        // there.
        m_creati.append(nome);
        QString stringa = m_server;
        // Swaps only the database of the server's string, which must therefore have a DATABASE
        // key: "Port=5432;Database=postgres" becomes "Port=5432;DATABASE=" and the new name, \1
        // putting the semicolon back.
        static const QRegularExpression database(QStringLiteral("(^|;)\\s*DATABASE\\s*=[^;]*"),
                                                 QRegularExpression::CaseInsensitiveOption);
        return stringa.replace(database, QStringLiteral("\\1DATABASE=") + nome);
    }

    QString m_server;
    QString m_prefisso;
    DbAzienda m_amministrazione;
    QString m_conn;
    QStringList m_creati;
    // The companies made by this process: each has its own names.
    static inline int s_aziende = 0;
};

}  // namespace

std::unique_ptr<AziendaBench> AziendaSqlite()
{
    return std::make_unique<Sqlite>();
}

std::unique_ptr<AziendaBench> AziendaPostgres(const QString& stringaServer)
{
    return std::make_unique<Postgres>(stringaServer);
}
