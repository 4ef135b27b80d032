/*
 * Exercises the transaction, record count, column lookup and connection helpers on each engine,
 * with the company passed as a ContestoAzienda. The fixture creates a Lotti table and holds an
 * AziendaInstallata for the length of each test, during which ContestoAzienda::Corrente() leads to
 * the test's database. Messages are read back from a MessaggiScriptati member, and the connection
 * opened directly belongs to an object that the test owns.
 */
#include "frame/core/contestoazienda.h"
#include "frame/core/globali.h"
#include "frame/db/aziendautil.h"
#include "frame/db/connessioneodbc.h"
#include "frame/db/transazioni.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/messaggi_scriptati.h"
#include "tests/support/sumotore.h"

#include <QSqlDatabase>
#include <QSqlQuery>

// The frame's transaction and database helpers on the company database of
// the program (ggDb, gsNomeConn).
class UtilitaDb : public SuMotore {
protected:
    void SetUp() override
    {
        SuMotore::SetUp();
        // Returning here leaves m_azienda empty, and the reset in TearDown is then harmless.
        if (IsSkipped()) return;
        Prova().Applica(QStringLiteral(
            "CREATE TABLE Lotti (Lotto VARCHAR(20) COLLATE NOCASE PRIMARY KEY, Chiuso VARCHAR(1) COLLATE NOCASE)"));
        // Installed only after the base SetUp, since it is built from the test database that
        // Prova() gives.
        m_azienda.emplace(Prova());
    }
    void TearDown() override { m_azienda.reset(); }
    int Lotti()
    {
        QSqlQuery q(Db().Database(Conn()));
        q.exec(QStringLiteral("Select count(*) From Lotti"));
        q.next();
        return q.value(0).toInt();
    }

    MessaggiScriptati m_messaggi;

private:
    // Optional because the fixture is constructed before its database is ready; it is filled in
    // SetUp and emptied in TearDown.
    std::optional<AziendaInstallata> m_azienda;
};

TEST_P(UtilitaDb, LeTransazioniUsanoIlDatabaseAziendale)
{
    IniziaTransazione(ContestoAzienda::Corrente());
    Db().Execute(Conn(), QStringLiteral("INSERT INTO Lotti VALUES ('L1', 'N')"));
    // The rollback must reach the transaction begun through a separate call to Corrente(), so the
    // two contexts need only name the same database and connection, not be one object.
    AnnullaTransazione(ContestoAzienda::Corrente());
    EXPECT_EQ(Lotti(), 0);

    // Only the database and the connection are given; the other members keep their defaults, and
    // that is enough to begin and commit.
    const ContestoAzienda esplicito{.db = &Db(), .connessione = Conn()};
    IniziaTransazione(esplicito);
    Db().Execute(Conn(), QStringLiteral("INSERT INTO Lotti VALUES ('L1', 'N')"));
    ConfermaTransazione(esplicito);
    EXPECT_EQ(Lotti(), 1);
    // Level 0 shows that each begin was matched by one rollback or commit.
    EXPECT_EQ(Db().LivelloTransazione(Conn()), 0);
}

TEST_P(UtilitaDb, ControllaRecordAggiornatiAvvisaQuandoSonoPochi)
{
    const QString messaggio = QStringLiteral("Matricola non inserita nel file di destinazione\r\nINSERT ...");
    // Selecting from Lotti with a false condition inserts 0 records, below the minimum of 1, so
    // the message is shown.
    Db().Execute(Conn(), QStringLiteral("INSERT INTO Lotti SELECT Lotto, Chiuso FROM Lotti WHERE 1 = 0"));
    EXPECT_FALSE(ControllaRecordAggiornati(Db(), Conn(), messaggio, 1));
    ASSERT_EQ(m_messaggi.Mostrati().size(), 1);
    EXPECT_EQ(m_messaggi.Mostrati()[0].richiesta.psLabel, messaggio);
    EXPECT_EQ(m_messaggi.Mostrati()[0].richiesta.psCom1, QStringLiteral("&Ok"));
    // Without a second button the message can only be acknowledged.
    EXPECT_FALSE(m_messaggi.Mostrati()[0].richiesta.pvCom2.has_value());

    Db().Execute(Conn(), QStringLiteral("INSERT INTO Lotti VALUES ('L1', 'N')"));
    // One record reaches the minimum, so the list of messages does not grow.
    EXPECT_TRUE(ControllaRecordAggiornati(Db(), Conn(), messaggio, 1));
    EXPECT_EQ(m_messaggi.Mostrati().size(), 1);
}

TEST_P(UtilitaDb, EsisteCampoNonFallisceMai)
{
    EXPECT_TRUE(EsisteCampo(QStringLiteral("lotti"), QStringLiteral("CHIUSO")));
    // The connection may be named or left out; both forms find the column here.
    EXPECT_TRUE(EsisteCampo(QStringLiteral("Lotti"), QStringLiteral("Chiuso"), Conn()));
    EXPECT_FALSE(EsisteCampo(QStringLiteral("Lotti"), QStringLiteral("ListDaAgg")));
    EXPECT_FALSE(EsisteCampo(QStringLiteral("NonCè"), QStringLiteral("Chiuso")));
    EXPECT_FALSE(
        EsisteCampo(QStringLiteral("Lotti"), QStringLiteral("Chiuso"), QStringLiteral("ConnessioneInesistente")));
}

TEST_P(UtilitaDb, ApriOdbcApreUnaConnessioneDiSuo)
{
    const std::unique_ptr<ConnessioneDiretta> connessione = ApriOdbc(Prova().NomeDb(), QString(), QString());
    // The query is declared after connessione and so destroyed before it, leaving nothing in use
    // when the owner goes. The false means the connection must already be open.
    QSqlQuery q(QSqlDatabase::database(connessione->Nome(), false));
    ASSERT_TRUE(q.exec(QStringLiteral("Select count(*) From Lotti")));
}

ISTANZIA_SU_MOTORE(UtilitaDb);
