/*
 * Turns a company database with the current schema back into an older one, then checks how loading
 * an exchange file, the schema upgrade and the start-up notice behave on it. The fixture records
 * the set of database objects, drops the newer ones and leaves the exchange file ready. The first
 * test follows one path on that state: the load is refused, the upgrade runs, and the same file
 * then loads. The second only reads the list of missing elements and compares the notice built
 * from it.
 */
#include "frame/upgrade/aggiornaschema.h"
#include "frame/upgrade/pezziazienda.h"
#include "tests/ddtexchange/fileddtprova.h"
#include "tests/support/messaggi_scriptati.h"
#include "tests/upgrade/toglipezzirecenti.h"

#include <QFile>
#include <QSqlQuery>

namespace {

// A company of an earlier version: the DDT company without the elements this
// program added later (on PostgreSQL with its menu tables in the schema
// "menu"), and an exchange file of two DDTs to load into it.
class DdtAziendaPrecedente : public SuFileDdt {
protected:
    // The order matters: the object set is recorded while the schema is still complete, and only
    // then are the elements dropped.
    void SetUp() override
    {
        SuFileDdt::SetUp();
        // A skip raised in the base SetUp returns from that function only, so without this check
        // the statements below would still run.
        if (IsSkipped()) return;
        ScaricaESvuota();
        m_nuova = OggettiAzienda(Db().Database(Conn()), DialettoDb());
        for (const QString& istruzione : TogliPezziRecenti(DialettoDb())) Esegui(istruzione);
        if (DialettoDb() == Dialetto::Postgres) {
            QSqlQuery q(Db().Database(Conn()));
            // The query yields a row only if velmenu exists. Renaming it keeps its tables;
            // otherwise an empty menu schema is created, so that the upgrade finds one to rename
            // in both cases.
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = 'velmenu'")));
            Esegui(q.next() ? QStringLiteral("ALTER SCHEMA velmenu RENAME TO menu")
                            : QStringLiteral("CREATE SCHEMA menu"));
        }
    }

    // Objects of the complete schema, recorded before the drops; the upgraded company must match
    // this set exactly.
    QSet<QString> m_nuova;
};

TEST_P(DdtAziendaPrecedente, CaricamentoRifiutatoFinoAllAggiornamentoPoiCaricaUnaVolta)
{
    // The expected number comes from the element list itself because it differs by engine. The
    // check below proves that SetUp removed every listed element, on which the later counts
    // depend.
    const qsizetype attesi = PezziAzienda(DialettoDb()).size();
    ASSERT_EQ(PezziMancanti(Db().Database(Conn()), DialettoDb()).size(), attesi);
    {
        // Refused before anything is written, with the command that mends it.
        MessaggiScriptati msg;
        EXPECT_FALSE(Carica());
        ASSERT_EQ(msg.Testi().size(), 1);
        const QString testo = msg.Testi().first();
        EXPECT_TRUE(
            testo.startsWith(QStringLiteral("Errore(3078): L'azienda è stata creata da una versione "
                                            "precedente del programma e non ha la tabella DdtCaricati")))
            << testo.toStdString();
        EXPECT_TRUE(testo.contains(QStringLiteral("cardello --aggiorna-azienda"))) << testo.toStdString();
        // The exchange file must survive the refusal, because the same file is loaded at the end
        // of this test.
        EXPECT_TRUE(QFile::exists(File()));
        EXPECT_EQ(Righe(QStringLiteral("SELECT NumRif FROM DdtTest")), QStringList());
    }

    QSqlDatabase db = Db().Database(Conn());
    QStringList passi;
    // The callback hears of each step as the returned list grows, so both must end with the same
    // size.
    const QStringList aggiunti = AggiornaSchema(db, DialettoDb(), [&passi](const QString& passo) { passi << passo; });
    ASSERT_EQ(aggiunti.size(), attesi) << aggiunti.join(u'\n').toStdString();
    EXPECT_EQ(passi.size(), attesi);
    // The positions are part of the check: the table comes first, an index third and, on
    // PostgreSQL, the schema rename last.
    EXPECT_EQ(aggiunti.first(),
              QStringLiteral("Aggiunta la tabella DdtCaricati (DDT già caricati da un file di scambio)"));
    EXPECT_EQ(aggiunti.at(2), QStringLiteral("Aggiunto l'indice MovMagRintraccia_Lotto sulla tabella MovMagRintraccia "
                                             "(saldo dei lotti)"));
    if (DialettoDb() == Dialetto::Postgres) {
        EXPECT_EQ(aggiunti.last(),
                  QStringLiteral("Rinominato lo schema menu in velmenu (comuni del menu letti dalle esportazioni)"));
    }
    // The company now has what a new one has, and a second run adds nothing.
    EXPECT_EQ(OggettiAzienda(db, DialettoDb()), m_nuova);
    EXPECT_TRUE(PezziMancanti(db, DialettoDb()).isEmpty());
    EXPECT_EQ(AggiornaSchema(db, DialettoDb()), QStringList());

    MessaggiScriptati msg;
    ASSERT_TRUE(Carica()) << msg.Testi().join(u'|').toStdString();
    EXPECT_EQ(Righe(QStringLiteral("SELECT NumRif FROM DdtTest ORDER BY NumRif")), QStringList({"1", "2"}));
    EXPECT_EQ(Righe(QStringLiteral("SELECT count(*) FROM DdtCaricati")), QStringList({"2"}));
}

// The notice at a job's start tells what is missing in short and the
// command, with the company file, never a connect string.
TEST_P(DdtAziendaPrecedente, AvvisoDiAvvioNominaIlComando)
{
    const QList<PezzoAzienda> mancanti = PezziMancanti(Db().Database(Conn()), DialettoDb());
    const QString coda = QStringLiteral(
        ". Senza, alcuni lavori vengono rifiutati o rallentano col crescere "
        "dell'azienda.\nPer aggiungerli, con nessun programma aperto sull'azienda, "
        "eseguire:\ncardello --aggiorna-azienda ");
    const QString sqlite =
        QStringLiteral("le tabelle DdtCaricati, SessioniAzienda, PreseSessioni, AperturaInRete e 13 indici");
    const QString postgres = QStringLiteral(
        "la tabella DdtCaricati, 13 indici, le statistiche LockGest_TipoLavoro e lo schema velmenu dei comuni del "
        "menu");
    const QString elenco = DialettoDb() == Dialetto::Postgres ? postgres : sqlite;
    EXPECT_EQ(AvvisoPezziMancanti(mancanti, QStringLiteral("/dati/Caffè dell'Orso.db")),
              QStringLiteral("L'azienda è stata creata da una versione precedente del programma: le mancano ") + elenco
                  + coda + QStringLiteral("\"/dati/Caffè dell'Orso.db\""));
    // The third element is an index, as the upgrade test shows, so a list of one checks the
    // singular wording. An empty path gives the placeholder for the connect string.
    EXPECT_EQ(AvvisoPezziMancanti(mancanti.mid(2, 1), QString()),
              QStringLiteral("L'azienda è stata creata da una versione precedente del programma: le manca un indice")
                  + coda + QStringLiteral("\"ODBC;<stringa di connessione dell'azienda>\""));
}

ISTANZIA_SU_MOTORE(DdtAziendaPrecedente);

}  // namespace
