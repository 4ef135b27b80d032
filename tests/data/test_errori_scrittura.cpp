#include "platform/data/dbazienda.h"
#include "platform/data/erroridb.h"
#include "tests/data/tabelleprova.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

// Writes that the file or its disk refuse: the error numbers the program
// compares, Italian texts, and a rollback that SQLite has already done.

namespace {

// A raw connection to the file with the driver options given, closed at the end.
class Raw {
public:
    Raw(const QString& file, const QString& nome, const QString& opzioni) : m_nome(nome)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(file);
        db.setConnectOptions(opzioni);
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    }
    ~Raw() { QSqlDatabase::removeDatabase(m_nome); }
    QSqlDatabase Db() const { return QSqlDatabase::database(m_nome, false); }

private:
    QString m_nome;
};

class ErroriScrittura : public ::testing::Test {
protected:
    void SetUp() override
    {
        file = cartella.filePath(QStringLiteral("azienda.db"));
        QFile(file).open(QIODevice::WriteOnly);
        conn = db.ApriConnessione(file);
        db.Execute(conn, QStringLiteral("CREATE TABLE Note (Riga INTEGER PRIMARY KEY, Testo TEXT)"));
    }

    QTemporaryDir cartella;
    QString file;
    DbAzienda db;
    QString conn;
};

}  // namespace

TEST_F(ErroriScrittura, DiscoPienoESolaLetturaEBloccoInItaliano)
{
    // A database that may not grow behaves as a full disk.
    {
        Raw pieno(file, QStringLiteral("pieno"), QString());
        QSqlQuery q(pieno.Db());
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA max_page_count = 3")));
        bool fallito = false;
        for (int i = 0; i < 200 && !fallito; ++i)
            fallito = !q.exec(QStringLiteral("INSERT INTO Note (Testo) VALUES (printf('%.2000c', 'x'))"));
        ASSERT_TRUE(fallito);
        const ErroreRuntime e = ErroreIstruzione(q, Dialetto::Sqlite, QStringLiteral("prova"));
        EXPECT_EQ(e.numero(), ErroriDb::DiscoPieno);
        EXPECT_TRUE(
            e.descrizione().startsWith(QStringLiteral("Spazio su disco esaurito: impossibile scrivere il file "
                                                      "dell'azienda")))
            << e.descrizione().toStdString();
    }
    {
        Raw lettura(file, QStringLiteral("lettura"), QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery q(lettura.Db());
        ASSERT_FALSE(q.exec(QStringLiteral("INSERT INTO Note (Testo) VALUES ('a')")));
        const ErroreRuntime e = ErroreIstruzione(q, Dialetto::Sqlite, QStringLiteral("prova"));
        EXPECT_EQ(e.numero(), ErroriDb::SolaLettura);
        EXPECT_TRUE(
            e.descrizione().startsWith(QStringLiteral("Il file dell'azienda non può essere scritto (sola lettura)")))
            << e.descrizione().toStdString();
    }
    {
        Raw altro(file, QStringLiteral("altro"), QString());
        QSqlQuery blocca(altro.Db());
        ASSERT_TRUE(blocca.exec(QStringLiteral("BEGIN IMMEDIATE")));
        ASSERT_TRUE(blocca.exec(QStringLiteral("INSERT INTO Note (Testo) VALUES ('b')")));
        Raw subito(file, QStringLiteral("subito"), QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        QSqlQuery q(subito.Db());
        ASSERT_FALSE(q.exec(QStringLiteral("INSERT INTO Note (Testo) VALUES ('c')")));
        const ErroreRuntime e = ErroreIstruzione(q, Dialetto::Sqlite, QStringLiteral("prova"));
        EXPECT_EQ(e.numero(), ErroriDb::DatiBloccati);
        EXPECT_EQ(e.descrizione(), QStringLiteral("Database bloccato da un altro programma"));
        blocca.exec(QStringLiteral("ROLLBACK"));
    }
}

// The failures of the disk SQLite reports under one code and many extended
// ones (a write, a sync, a short read, a lock file) all reach the user as the
// disk error, in Italian, whatever the driver's English.
TEST_F(ErroriScrittura, ErroriDelDiscoConIlLoroNumero)
{
    struct Caso {
        int codice;
        long numero;
        const char* inizio;
    };
    const Caso casi[] = {
        {10, ErroriDb::ErroreDisco, "Errore di lettura o scrittura sul disco del file dell'azienda"},
        {778, ErroriDb::ErroreDisco, "Errore di lettura o scrittura sul disco del file dell'azienda"},   // IOERR_WRITE
        {1034, ErroriDb::ErroreDisco, "Errore di lettura o scrittura sul disco del file dell'azienda"},  // IOERR_FSYNC
        {13, ErroriDb::DiscoPieno, "Spazio su disco esaurito"},
        {8, ErroriDb::SolaLettura, "Il file dell'azienda non può essere scritto"},
        {1032, ErroriDb::SolaLettura, "Il file dell'azienda non può essere scritto"},  // READONLY_DBMOVED
    };
    for (const Caso& c : casi) {
        const ErroreRuntime e = ErroreSqlite(c.codice, QStringLiteral("disk I/O error"), QStringLiteral("prova"));
        EXPECT_EQ(e.numero(), c.numero) << c.codice;
        EXPECT_TRUE(e.descrizione().startsWith(QString::fromUtf8(c.inizio))) << e.descrizione().toStdString();
        EXPECT_FALSE(e.descrizione().contains(QStringLiteral("disk I/O"))) << c.codice;
    }
}

// When the engine has already undone the transaction (as SQLite does on a
// full disk), the rollback reports no failure and the work is gone.
TEST_F(ErroriScrittura, AnnullamentoGiaFattoDalMotore)
{
    db.BeginTrans(conn);
    db.Execute(conn, QStringLiteral("INSERT INTO Note (Testo) VALUES ('a')"));
    QSqlQuery motore(db.Database(conn));
    ASSERT_TRUE(motore.exec(QStringLiteral("ROLLBACK")));
    EXPECT_EQ(ErroreDi([&] { db.Rollback(conn); }), 0);
    EXPECT_EQ(db.LivelloTransazione(conn), 0);
    QSqlQuery conta(db.Database(conn));
    ASSERT_TRUE(conta.exec(QStringLiteral("SELECT COUNT(*) FROM Note")) && conta.next());
    EXPECT_EQ(conta.value(0).toInt(), 0);
    // The probe left no transaction open.
    db.BeginTrans(conn);
    db.Execute(conn, QStringLiteral("INSERT INTO Note (Testo) VALUES ('b')"));
    db.CommitTrans(conn);
    ASSERT_TRUE(conta.exec(QStringLiteral("SELECT COUNT(*) FROM Note")) && conta.next());
    EXPECT_EQ(conta.value(0).toInt(), 1);
}

// A company file whose companions SQLite cannot make beside it (as on a
// network mount that refuses them; here a folder stands where the log of a
// file on the write-ahead log goes): SQLite says "unable to open database
// file"; the user reads why in Italian, under the number the program
// compares. Its extended codes say the same.
TEST_F(ErroriScrittura, FileNonApribileInItaliano)
{
    QTemporaryDir montata;
    const QString lontano = montata.filePath(QStringLiteral("azienda.db"));
    {
        Raw crea(lontano, QStringLiteral("crea"), QString());
        QSqlQuery q(crea.Db());
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode = WAL")));
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE Note (Riga INTEGER PRIMARY KEY, Testo TEXT)")));
    }
    ASSERT_TRUE(QDir(montata.path()).mkdir(QStringLiteral("azienda.db-wal")));
    Raw aperto(lontano, QStringLiteral("aperto"), QString());
    QSqlQuery q(aperto.Db());
    ASSERT_FALSE(q.exec(QStringLiteral("SELECT COUNT(*) FROM Note")));
    ASSERT_TRUE(q.lastError().databaseText().contains(QStringLiteral("unable to open")))
        << q.lastError().databaseText().toStdString();
    const QString atteso = QStringLiteral("Impossibile aprire il file dell'azienda: controllare che la sua cartella");
    const ErroreRuntime e = ErroreIstruzione(q, Dialetto::Sqlite, QStringLiteral("prova"));
    EXPECT_EQ(e.numero(), ErroriDb::FileNonTrovato);
    EXPECT_TRUE(e.descrizione().startsWith(atteso)) << e.descrizione().toStdString();
    for (const int codice : {14, 526, 782, 1294}) {  // CANTOPEN, _ISDIR, _FULLPATH, _DIRTYWAL
        const ErroreRuntime esteso =
            ErroreSqlite(codice, QStringLiteral("unable to open database file"), QStringLiteral("prova"));
        EXPECT_EQ(esteso.numero(), ErroriDb::FileNonTrovato) << codice;
        EXPECT_TRUE(esteso.descrizione().startsWith(atteso)) << codice;
    }
}
