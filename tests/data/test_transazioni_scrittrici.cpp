#include "platform/data/dbazienda.h"
#include "platform/util/errore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

// A transaction on a SQLite company begins as a writer: another program's
// transaction waits for it (the busy wait), instead of both going ahead and
// the first one to write after the other's commit failing at once, as under
// the write-ahead log a transaction that began as a read does.

namespace {

constexpr const char* Inserimento = "INSERT INTO Movimenti (Numero, Testo) VALUES (?, ?)";

TEST(TransazioniScrittrici, UnAltroProgrammaAttendeInveceDiFallireSubito)
{
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("azienda.db"));
    ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
    DbAzienda primo;
    const QString conn = primo.ApriConnessione(file);
    primo.Execute(conn, QStringLiteral("CREATE TABLE Movimenti (Numero INTEGER PRIMARY KEY, Testo VARCHAR)"));
    QSqlQuery modo(primo.Database(conn));
    ASSERT_TRUE(modo.exec(QStringLiteral("PRAGMA journal_mode")) && modo.next());
    ASSERT_EQ(modo.value(0).toString(), QStringLiteral("wal"));
    modo.finish();

    // The job reads inside its transaction, then writes what it read.
    primo.BeginTrans(conn);
    QSqlQuery lettura(primo.Database(conn));
    ASSERT_TRUE(lettura.exec(QStringLiteral("SELECT COUNT(*) FROM Movimenti")) && lettura.next());
    lettura.finish();

    // Meanwhile another program writes a row of its own.
    long erroreAltro = -1;
    qint64 attesa = 0;
    std::thread altro([&] {
        DbAzienda secondo;
        const QString c = secondo.ApriConnessione(file);
        QElapsedTimer tempo;
        tempo.start();
        try {
            secondo.BeginTrans(c);
            attesa = tempo.elapsed();
            secondo.EseguiConValori(c, QString::fromLatin1(Inserimento), {2, QStringLiteral("altro programma")});
            secondo.CommitTrans(c);
            erroreAltro = 0;
        } catch (const ErroreRuntime& e) {
            erroreAltro = e.numero();
        }
        secondo.ChiudiConnessione(c);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    long errorePrimo = 0;
    try {
        primo.EseguiConValori(conn, QString::fromLatin1(Inserimento), {1, QStringLiteral("lavoro")});
        primo.CommitTrans(conn);
    } catch (const ErroreRuntime& e) {
        errorePrimo = e.numero();
        primo.Rollback(conn);
    }
    altro.join();
    EXPECT_EQ(errorePrimo, 0);
    EXPECT_EQ(erroreAltro, 0);
    EXPECT_GE(attesa, 250) << "l'altro programma non ha atteso la transazione in corso";
    QSqlQuery conta(primo.Database(conn));
    ASSERT_TRUE(conta.exec(QStringLiteral("SELECT COUNT(*) FROM Movimenti")) && conta.next());
    EXPECT_EQ(conta.value(0).toInt(), 2);
    conta.finish();
    primo.ChiudiConnessione(conn);
}

}  // namespace
