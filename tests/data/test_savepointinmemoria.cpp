#include "platform/data/aperturadb.h"
#include "platform/data/connessione.h"
#include "platform/data/erroridb.h"
#include "platform/data/impostaprocessodati.h"
#include "platform/util/errore.h"
#include "tests/support/contafiletemporanei.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The journal of a transaction's savepoints stays in memory up to 128 KiB, so
// that a run committing one document at a time creates no temporary file per
// document; a savepoint that changes more moves its journal to disk, so that
// memory stays bounded, and still undoes what it changed.

namespace {

class SavepointInMemoria : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile(m_file).open(QIODevice::WriteOnly));
        FileDatabaseAperto aperto = ApriFileDatabase(QStringLiteral("savepoint"), m_file, false, GiornaleSqlite::Wal);
        m_conn = std::make_unique<Connessione>(std::move(aperto.db), Dialetto::Sqlite, std::move(aperto.file));
        // A row of 3,000 bytes fills a page of its own.
        m_conn->Esegui(QStringLiteral("CREATE TABLE Righe (Numero INTEGER PRIMARY KEY, Testo VARCHAR(3000))"));
        for (int r = 0; r < 200; ++r)
            m_conn->EseguiConValori(QStringLiteral("INSERT INTO Righe VALUES (?, ?)"),
                                    {r, QString(3000, QChar(u'a' + r % 26))});
    }
    void TearDown() override { m_conn.reset(); }

    // In one transaction, a savepoint that rewrites the first `righe` rows:
    // confirmed, or undone.
    void Transazione(int righe, bool conferma)
    {
        m_conn->Inizia();
        m_conn->Inizia();
        m_conn->EseguiConValori(QStringLiteral("UPDATE Righe SET Testo = ? WHERE Numero < ?"),
                                {QString(3000, QChar(u'è')), righe});
        conferma ? m_conn->Conferma() : m_conn->Annulla();
        m_conn->Conferma();
    }
    long Riscritte()
    {
        return m_conn
            ->LeggiRiga(QStringLiteral("SELECT COUNT(*) FROM Righe WHERE Testo LIKE ?"), {QStringLiteral("è%")})
            .value(0, -1)
            .toLongLong();
    }

    ContaFileTemporanei m_temporanei;

private:
    QTemporaryDir m_cartella;
    QString m_file = m_cartella.filePath(QStringLiteral("azienda.db"));
    std::unique_ptr<Connessione> m_conn;
};

}  // namespace

TEST_F(SavepointInMemoria, UnaTransazioneAllaVoltaNonCreaFileTemporanei)
{
    // 24 pages, about 100 KiB: past SQLite's own 64 KiB.
    for (int t = 0; t < 20; ++t) Transazione(24, true);
    EXPECT_EQ(m_temporanei.Tutti(), 0);
    EXPECT_EQ(Riscritte(), 24);
}

TEST_F(SavepointInMemoria, OltreIlLimiteIlGiornaleVaSuDiscoEAnnullaComunque)
{
    // 200 pages, about 800 KiB.
    Transazione(200, false);
    EXPECT_EQ(m_temporanei.GiornaliSavepoint(), 1);
    EXPECT_EQ(Riscritte(), 0);
    Transazione(200, true);
    EXPECT_EQ(Riscritte(), 200);
}

// The limit is a setting of the process that SQLite takes only before it is
// in use: made late (here the test's company is open) it is refused, and the
// refusal says so instead of leaving the program on SQLite's own limit.
TEST_F(SavepointInMemoria, ImpostatoDopoLAperturaERifiutatoConIlMotivo)
{
    try {
        ImpostaProcessoDati();
        ADD_FAILURE() << "impostazione accettata con SQLite gia' in uso";
    } catch (const ErroreRuntime& errore) {
        EXPECT_EQ(errore.numero(), ErroriDb::Generico);
        EXPECT_TRUE(errore.descrizione().startsWith(
            QStringLiteral("Impostazione della libreria dei dati non riuscita: SQLite ha rifiutato il limite")))
            << errore.descrizione().toStdString();
    }
}
