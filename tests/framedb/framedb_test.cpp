/*
 * Runs the transaction, record count, column lookup and connection helpers against a small Lotti
 * table, on each engine the suite is instantiated for. The fixture points the globals ggDb and
 * gsNomeConn at the test's database and installs a message service that records requests instead
 * of showing them. Helpers called without a database or connection therefore work on that same
 * company, and TearDown clears the globals again.
 */
#include "frame/core/globali.h"
#include "frame/db/aziendautil.h"
#include "frame/db/connessioneodbc.h"
#include "frame/db/transazioni.h"
#include "frame/dialogs/servizio_messaggi.h"
#include "tests/support/sumotore.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// Answers every message with its first button and keeps what was shown.
class MessaggiRegistrati : public ServizioMessaggi {
public:
    int MostraMsgCom(const RichiestaMsgCom& richiesta) override
    {
        mostrati.append(richiesta);
        // Buttons count from 1, so no test waits for a user.
        return 1;
    }
    int MostraMsgBox(const QString&, int, int, const QString&) override { return RispOk; }
    QString MostraInputBox(const QString&, const QString&, const QString&) override { return QString(); }

    QList<RichiestaMsgCom> mostrati;
};

}  // namespace

// The frame's transaction and database helpers on the company database of
// the program (ggDb, gsNomeConn).
class UtilitaDb : public SuMotore {
protected:
    void SetUp() override
    {
        SuMotore::SetUp();
        // A skip in the base SetUp only leaves that function; without this check the table would
        // be created with no engine ready.
        if (IsSkipped()) return;
        Prova().Applica(QStringLiteral("CREATE TABLE Lotti (Lotto VARCHAR(20) COLLATE NOCASE PRIMARY KEY, Chiuso VARCHAR(1) COLLATE NOCASE)"));
        ggDb = &Db();
        gsNomeConn = Conn();
        ImpostaServizioMessaggi(&m_messaggi);
    }
    void TearDown() override
    {
        // The service is a member of the fixture, so the registry must drop its pointer before the
        // fixture is destroyed.
        ImpostaServizioMessaggi(nullptr);
        ggDb = nullptr;
        gsNomeConn.clear();
    }
    // Counts through the connection the helpers use, so work not yet committed there would be
    // counted too.
    int Lotti()
    {
        QSqlQuery q(Db().Database(Conn()));
        q.exec(QStringLiteral("Select count(*) From Lotti"));
        q.next();
        return q.value(0).toInt();
    }

    MessaggiRegistrati m_messaggi;
};

TEST_P(UtilitaDb, LeTransazioniUsanoIlDatabaseAziendale)
{
    IniziaTransazione();
    Db().Execute(Conn(), QStringLiteral("INSERT INTO Lotti VALUES ('L1', 'N')"));
    // A null database and a blank connection name stand for the company in the globals: the insert
    // made through Conn() is undone.
    AnnullaTransazione(nullptr, QStringLiteral("  "));
    EXPECT_EQ(Lotti(), 0);

    IniziaTransazione(&Db(), Conn());
    // The same key goes in again, which the primary key would refuse had the rollback left L1
    // behind.
    Db().Execute(Conn(), QStringLiteral("INSERT INTO Lotti VALUES ('L1', 'N')"));
    ConfermaTransazione();
    EXPECT_EQ(Lotti(), 1);
    EXPECT_EQ(Db().LivelloTransazione(Conn()), 0);
}

TEST_P(UtilitaDb, ControllaRecordAggiornatiAvvisaQuandoSonoPochi)
{
    const QString messaggio = QStringLiteral("Matricola non inserita nel file di destinazione\r\nINSERT ...");
    // WHERE 1 = 0 makes a valid statement that changes no records, fewer than the 1 asked for
    // below.
    Db().Execute(Conn(), QStringLiteral("INSERT INTO Lotti SELECT Lotto, Chiuso FROM Lotti WHERE 1 = 0"));
    EXPECT_FALSE(ControllaRecordAggiornati(Db(), Conn(), messaggio, 1));
    ASSERT_EQ(m_messaggi.mostrati.size(), 1);
    EXPECT_EQ(m_messaggi.mostrati[0].psLabel, messaggio);
    EXPECT_EQ(m_messaggi.mostrati[0].psCom1, QStringLiteral("&Ok"));
    EXPECT_FALSE(m_messaggi.mostrati[0].pvCom2.has_value());

    Db().Execute(Conn(), QStringLiteral("INSERT INTO Lotti VALUES ('L1', 'N')"));
    EXPECT_TRUE(ControllaRecordAggiornati(Db(), Conn(), messaggio, 1));
    // Still one message: a sufficient count returns true silently.
    EXPECT_EQ(m_messaggi.mostrati.size(), 1);
}

// Names match whatever their case, and a missing column, table or connection gives false rather
// than an exception.
TEST_P(UtilitaDb, EsisteCampoNonFallisceMai)
{
    EXPECT_TRUE(EsisteCampo(QStringLiteral("lotti"), QStringLiteral("CHIUSO")));
    EXPECT_TRUE(EsisteCampo(QStringLiteral("Lotti"), QStringLiteral("Chiuso"), Conn()));
    EXPECT_FALSE(EsisteCampo(QStringLiteral("Lotti"), QStringLiteral("ListDaAgg")));
    EXPECT_FALSE(EsisteCampo(QStringLiteral("NonCè"), QStringLiteral("Chiuso")));
    EXPECT_FALSE(EsisteCampo(QStringLiteral("Lotti"), QStringLiteral("Chiuso"), QStringLiteral("ConnessioneInesistente")));
}

TEST_P(UtilitaDb, ApriOdbcApreUnaConnessioneDiSuo)
{
    const QString nome = ApriOdbc(Prova().NomeDb(), QString(), QString());
    {
        // The false keeps Qt from opening the connection here, so the query works only if ApriOdbc
        // left it open. The inner block destroys the query before removeDatabase, which Qt
        // requires.
        QSqlQuery q(QSqlDatabase::database(nome, false));
        ASSERT_TRUE(q.exec(QStringLiteral("Select count(*) From Lotti")));
    }
    QSqlDatabase::removeDatabase(nome);
}

ISTANZIA_SU_MOTORE(UtilitaDb);
