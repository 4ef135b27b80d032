#include "frame/upgrade/aggiornaazienda.h"
#include "frame/upgrade/pezziazienda.h"
#include "platform/util/errore.h"
#include "schema/schema.h"
#include "tests/support/righedb.h"
#include "tests/support/sumotore.h"
#include "tests/upgrade/toglipezzirecenti.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace {

// A company of an earlier version, closed: the program's schema without the
// elements added later (on PostgreSQL its menu tables in the schema "menu"),
// with an article whose description has an accent and an apostrophe. The
// upgrade opens it by its name, as the command does.
class AggiornaAziendaTest : public SuMotore {
protected:
    void SetUp() override
    {
        SuMotore::SetUp();
        if (IsSkipped()) return;
        m_dialetto = DialettoDb();
        {
            QSqlDatabase db = Db().Database(Conn());
            ApplicaSchemaAzienda(db, m_dialetto);
            if (m_dialetto == Dialetto::Postgres) ApplicaSchemaMenu(db, m_dialetto);
            m_nuova = OggettiAzienda(db, m_dialetto);
        }
        Db().Execute(Conn(), QStringLiteral("INSERT INTO Articoli (Articolo, Descrizione) VALUES ('CAFFÈ-01', "
                                            "'Caffè dell''Università')"));
        for (const QString& istruzione : TogliPezziRecenti(m_dialetto)) Db().Execute(Conn(), istruzione);
        if (m_dialetto == Dialetto::Postgres) {
            Db().Execute(Conn(), QStringLiteral("ALTER SCHEMA velmenu RENAME TO menu"));
        } else {
            // Made before the program kept its files on the write-ahead log.
            Db().Execute(Conn(), QStringLiteral("PRAGMA journal_mode=DELETE"));
        }
        Db().ChiudiConnessione(Conn());
    }

    bool SuFile() const { return GetParam() == Motore::Sqlite; }

    // The copies kept beside the company file.
    QStringList Copie()
    {
        return QFileInfo(Prova().NomeDb())
            .dir()
            .entryList({QFileInfo(Prova().NomeDb()).fileName() + QStringLiteral(".prima-aggiornamento-*")});
    }
    // Runs `leggi` on a connection of its own to the company (or to `file`).
    template <typename Leggi>
    auto Apri(Leggi leggi, const QString& file = QString())
    {
        DbAzienda db;
        const QString conn = db.ApriConnessione(file.isEmpty() ? Prova().NomeDb() : file);
        return leggi(db, conn);
    }

    Dialetto m_dialetto = Dialetto::Sqlite;
    QSet<QString> m_nuova;
};

const QStringList kArticolo = {"CAFFÈ-01|Caffè dell'Università"};

TEST_P(AggiornaAziendaTest, AggiungeUnaVoltaQuelloCheMancaETieneUnaCopia)
{
    const qsizetype attesi = PezziAzienda(m_dialetto).size();
    QStringList passi;
    const EsitoAggiornamento esito =
        AggiornaAzienda(Prova().NomeDb(), [&passi](const QString& passo) { passi << passo; });
    ASSERT_EQ(esito.aggiunti.size(), attesi) << esito.aggiunti.join(u'\n').toStdString();
    // A step for the copy, then one for each element with what it is for; the
    // end counts them and names the copy, which no step named before.
    ASSERT_EQ(passi.size(), attesi + (SuFile() ? 1 : 0)) << passi.join(u'\n').toStdString();
    if (SuFile()) {
        EXPECT_EQ(passi.takeFirst(), QStringLiteral("Copia di sicurezza dell'azienda..."));
    }
    EXPECT_EQ(passi.first(),
              QStringLiteral("Aggiunta della tabella DdtCaricati (DDT già caricati da un file di scambio)..."));
    const QStringList testo = TestoEsito(esito);
    EXPECT_EQ(testo.first(), QStringLiteral("Elementi aggiunti: %1").arg(attesi));
    if (SuFile()) {
        // The copy is the company as it was; the file keeps its rollback journal, with none left beside it.
        ASSERT_EQ(Copie().size(), 1);
        EXPECT_EQ(esito.copia, QFileInfo(Prova().NomeDb()).dir().filePath(Copie().first()));
        ASSERT_EQ(testo.size(), 3);
        EXPECT_EQ(testo.at(1),
                  QStringLiteral("Copia di sicurezza dell'azienda com'era prima dell'aggiornamento: ") + esito.copia);
        EXPECT_TRUE(testo.at(2).startsWith(QStringLiteral("Il file dell'azienda usa il giornale di rollback")));
        EXPECT_FALSE(esito.registroWal);
        EXPECT_TRUE(esito.rollback);
        Apri(
            [&](DbAzienda& db, const QString& conn) {
                EXPECT_EQ(PezziMancanti(db.Database(conn), Dialetto::Sqlite).size(), attesi);
                EXPECT_EQ(RigheInTesto(db, conn, QStringLiteral("SELECT Articolo, Descrizione FROM Articoli")),
                          kArticolo);
                return 0;
            },
            esito.copia);
        EXPECT_FALSE(QFileInfo::exists(Prova().NomeDb() + QStringLiteral("-wal")));
        QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("giornale"));
        sql.setDatabaseName(Prova().NomeDb());
        ASSERT_TRUE(sql.open());
        {
            QSqlQuery q(sql);
            ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next());
            EXPECT_EQ(q.value(0).toString(), QStringLiteral("delete"));
        }
        sql.close();
        sql = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("giornale"));
    } else {
        EXPECT_TRUE(esito.copia.isEmpty());
        EXPECT_EQ(testo.size(), 1);
    }
    Apri([&](DbAzienda& db, const QString& conn) {
        EXPECT_EQ(OggettiAzienda(db.Database(conn), m_dialetto), m_nuova);
        EXPECT_EQ(RigheInTesto(db, conn, QStringLiteral("SELECT Articolo, Descrizione FROM Articoli")), kArticolo);
        QSqlDatabase sql = db.Database(conn);
        if (!SuFile()) CollegaDbMenu(sql, Dialetto::Postgres, QString());
        return 0;
    });

    // Run again: nothing added, no second copy.
    const EsitoAggiornamento ancora = AggiornaAzienda(Prova().NomeDb());
    EXPECT_EQ(TestoEsito(ancora).first(),
              QStringLiteral("Nessun aggiornamento necessario: l'azienda ha già tutto quello che serve al programma."));
    EXPECT_EQ(TestoEsito(ancora).size(), SuFile() ? 2 : 1);
    if (SuFile()) {
        EXPECT_EQ(Copie().size(), 1);
    }
}

// An index whose table the company lacks stops the upgrade before anything
// is added: the table that was missing too is still missing after it, and
// the copy made of a file is removed, as the message says.
TEST_P(AggiornaAziendaTest, TabellaMancanteNonAggiungeNulla)
{
    Apri([](DbAzienda& db, const QString& conn) { return db.Execute(conn, QStringLiteral("DROP TABLE FatTest")); });
    try {
        AggiornaAzienda(Prova().NomeDb());
        ADD_FAILURE() << "aggiornamento riuscito senza la tabella FatTest";
    } catch (const ErroreRuntime& e) {
        EXPECT_EQ(e.numero(), 3078);
        EXPECT_EQ(e.descrizione(),
                  QStringLiteral("Impossibile aggiungere l'indice FatTest_Lotti: l'azienda non ha la tabella FatTest. "
                                 "L'azienda non è stata modificata.")
                      + (SuFile() ? QStringLiteral(" La copia di sicurezza fatta prima dell'aggiornamento è stata "
                                                   "eliminata.")
                                  : QString()));
    }
    Apri([&](DbAzienda& db, const QString& conn) {
        EXPECT_EQ(PezziMancanti(db.Database(conn), m_dialetto).size(), PezziAzienda(m_dialetto).size());
        return 0;
    });
    if (SuFile()) {
        EXPECT_EQ(Copie(), QStringList());
    }
}

// A company file another program keeps open is refused, untouched and with
// no copy; once it is closed, the upgrade runs.
TEST_P(AggiornaAziendaTest, FileApertoDaUnAltroProgrammaRifiutato)
{
    if (!SuFile()) GTEST_SKIP() << "un server accetta più programmi sulla stessa azienda";
    {
        DbAzienda altro;
        const QString conn = altro.ApriConnessione(Prova().NomeDb());
        EXPECT_EQ(RigheInTesto(altro, conn, QStringLiteral("SELECT Articolo FROM Articoli")),
                  QStringList({"CAFFÈ-01"}));
        try {
            AggiornaAzienda(Prova().NomeDb());
            ADD_FAILURE() << "aggiornato un file aperto da un altro programma";
        } catch (const ErroreRuntime& e) {
            EXPECT_EQ(e.numero(), 3260);
            EXPECT_EQ(e.descrizione(), QStringLiteral("Il file dell'azienda '") + Prova().NomeDb()
                                           + QStringLiteral("' è aperto da un altro programma (un lavoro, il menu o un "
                                                            "altro programma che lo usa): chiuderlo e rieseguire "
                                                            "l'aggiornamento. L'azienda non è stata modificata."));
        }
        EXPECT_TRUE(Copie().isEmpty());
        EXPECT_EQ(PezziMancanti(altro.Database(conn), Dialetto::Sqlite).size(), PezziAzienda(Dialetto::Sqlite).size());
    }
    EXPECT_EQ(AggiornaAzienda(Prova().NomeDb()).aggiunti.size(), PezziAzienda(Dialetto::Sqlite).size());
}

// A program that cannot write its presence entry beside the company file
// (here a file stands where its folder goes) would take and change the file
// unseen by the programs of another way: refused before anything is written,
// naming the folder.
TEST_P(AggiornaAziendaTest, SenzaPresenzaNonSiAggiorna)
{
    if (!SuFile()) GTEST_SKIP() << "le presenze sono dei file di azienda";
    const QString cartella = Prova().NomeDb() + QStringLiteral("-presenze");
    {
        QFile intralcio(cartella);
        ASSERT_TRUE(intralcio.open(QIODevice::WriteOnly));
    }
    try {
        AggiornaAzienda(Prova().NomeDb());
        ADD_FAILURE() << "aggiornato senza la presenza del programma";
    } catch (const ErroreRuntime& e) {
        EXPECT_EQ(e.numero(), 3027);
        EXPECT_TRUE(e.descrizione().contains(QStringLiteral("'%1'").arg(cartella))) << e.descrizione().toStdString();
        EXPECT_TRUE(e.descrizione().contains(QStringLiteral("non è stato toccato"))) << e.descrizione().toStdString();
    }
    EXPECT_TRUE(Copie().isEmpty());
    ASSERT_TRUE(QFile::remove(cartella));
    Apri([&](DbAzienda& db, const QString& conn) {
        EXPECT_EQ(PezziMancanti(db.Database(conn), m_dialetto).size(), PezziAzienda(m_dialetto).size());
        return 0;
    });
}

// What is not a company file is refused with what it is.
TEST_P(AggiornaAziendaTest, NonUnFileDiAzienda)
{
    if (!SuFile()) GTEST_SKIP() << "solo per i file";
    const QString cartella = QFileInfo(Prova().NomeDb()).absolutePath();
    const QString testo = cartella + QStringLiteral("/Listino dell'anno.txt");
    QFile f(testo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    const auto NonTrovato = [](const QString& nome, const QString& dove) {
        return QStringLiteral(
                   "Impossibile trovare il file '%1' nella cartella '%2'. Controllare che la cartella "
                   "esista e, se si trova su un'unità di rete o in una cartella condivisa, che questa sia "
                   "collegata (montata) e raggiungibile da questo computer; poi ripetere l'operazione.")
            .arg(nome, dove);
    };
    const struct {
        QString file;
        long numero;
        QString messaggio;
    } casi[] = {
        {cartella + QStringLiteral("/manca.db"), 3024, NonTrovato(QStringLiteral("manca.db"), cartella)},
        {cartella, 3024, NonTrovato(QFileInfo(cartella).fileName(), QFileInfo(cartella).absolutePath())},
        {testo, 3343,
         QStringLiteral("Il file '%1' non è il database di un'azienda. L'azienda non è stata modificata.").arg(testo)},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.file.toStdString());
        try {
            AggiornaAzienda(caso.file);
            ADD_FAILURE();
        } catch (const ErroreRuntime& e) {
            EXPECT_EQ(e.numero(), caso.numero);
            EXPECT_EQ(e.descrizione(), caso.messaggio);
        }
    }
    EXPECT_EQ(f.size(), 4096);
}

ISTANZIA_SU_MOTORE(AggiornaAziendaTest);

}  // namespace
