/*
 * Fills a demo company and its menu tables, then runs two Zucchetti formats and the Passepartout
 * export on them and looks for the tax codes of the towns in the files written. The fixture
 * prepares the data for the engine under test and remembers where the menu tables are, because the
 * exports are given that place apart from the company connection. All runs share one company, so
 * the transfer marks are cleared before each of them.
 */
#include "jobs/exports/passepartout/run/esportazionepassepartout.h"
#include "jobs/exports/zucchetti/run/esportazionezucchetti.h"
#include "platform/progress/avanzamento.h"
#include "schema/schema.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/databaseprova.h"
#include "tests/support/fileprova.h"
#include "tests/support/menuprova.h"
#include "tests/support/messaggi_scriptati.h"
#include "tests/support/suazienda.h"
#include "tools/demogen/comuni.h"
#include "tools/demogen/generatore.h"

#include <QDir>
#include <QSqlDatabase>
#include <QTemporaryDir>

namespace {

// A demo company and its menu tables as the project's own schema and demo
// code make them: on SQLite the menu is a file of its own, on PostgreSQL its
// tables are in the company database. The exports that read the towns of the
// customers find them there, and write their tax codes.
class ComuniDemo : public SuAzienda {
protected:
    // The order matters: the base opens the company, the demo code fills it, and only then is the
    // installed company built on it.
    void SetUp() override
    {
        SuAzienda::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so it has to be looked
        // at here before the database is touched.
        if (IsSkipped()) return;
        ASSERT_TRUE(m_cartella.isValid());
        OpzioniDemo opzioni;
        opzioni.documenti = 40;
        opzioni.anno = 2025;
        QSqlDatabase db = Db().Database(Conn());
        GeneraAziendaDemo(db, DialettoDb(), opzioni);
        if (DialettoDb() == Dialetto::Postgres) {
            ApplicaSchemaMenu(db, Dialetto::Postgres);
            GeneraMenuDemo(db, Dialetto::Postgres, opzioni);
            m_dbMenu = DatabaseProva::StringaServer();
        } else {
            m_dbMenu = m_cartella.filePath(QStringLiteral("menu.db"));
            {
                // The inner block ends the life of this handle before removeDatabase is called; Qt
                // warns and leaves the connection's users broken when a handle is still alive at
                // that point.
                QSqlDatabase menu = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("menudemo"));
                menu.setDatabaseName(m_dbMenu);
                ASSERT_TRUE(menu.open());
                ApplicaSchemaMenu(menu, Dialetto::Sqlite);
                GeneraMenuDemo(menu, Dialetto::Sqlite, opzioni);
                menu.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("menudemo"));
        }
        m_azienda.emplace(Prova());
        // The number ends up padded to six digits in the Passepartout file name: "1" gives
        // rubr_000001.CSV.
        m_menu.parametri.insert(QStringLiteral("IdAzienda"), QStringLiteral("1"));
    }
    // Runs after a skipped SetUp as well; the optional is empty then and reset does nothing.
    void TearDown() override { m_azienda.reset(); }

    // The context points at members of the fixture, so an export built on it must not outlive the
    // test.
    ContestoAzienda Contesto()
    {
        return {.db = &Db(), .connessione = Conn(), .dialetto = DialettoDb(), .menu = &m_menu};
    }
    // How many tax codes of the demo's towns the file holds.
    int CodiciComuni(const QString& file) const
    {
        // Counts towns, not occurrences: ten customers of one town add 1. The code is searched in
        // the whole file as raw bytes, so its place in the record is not checked.
        const QByteArray byte = LeggiFileProva(file);
        int trovati = 0;
        for (const ComuneDemo& c : ElencoComuni()) trovati += byte.contains(c.codErariale.toLatin1()) ? 1 : 0;
        return trovati;
    }

    QTemporaryDir m_cartella;
    // A file path on SQLite, the server's connection string on PostgreSQL; both exports take it as
    // it is.
    QString m_dbMenu;
    MenuProva m_menu;
    std::optional<AziendaInstallata> m_azienda;
};

TEST_P(ComuniDemo, ZucchettiAgoEPassepartoutScrivonoICodiciDeiComuni)
{
    MessaggiScriptati msg;
    AvanzamentoNullo avanzamento;
    SelezioneEsportazione estrazione;
    // The last day of the year given to the demo generator, so that the date limit does not cut
    // off documents of 2025.
    estrazione.finoAData = QDate(2025, 12, 31);
    for (const auto formato :
         {ImpostazioniZucchetti::Formato::Record200, ImpostazioniZucchetti::Formato::AgoInfinity}) {
        ImpostazioniZucchetti imp;
        imp.formato = formato;
        imp.tuttiClienti = true;
        imp.numeroSpedizione = 7;
        imp.dataSpedizione = QDate(2025, 12, 31);
        imp.appReg = QStringLiteral("AB");
        imp.pathDbMenu = m_dbMenu;
        SelezioneEsportazione s = estrazione;
        s.nomeFile =
            m_cartella.filePath(formato == ImpostazioniZucchetti::Formato::AgoInfinity ? QStringLiteral("AGO000001.TXT")
                                                                                       : QStringLiteral("IM000001.D"));
        // Without this the second format would find the movements already marked by the first one
        // and have nothing left to extract.
        Prova().Applica(QStringLiteral("UPDATE MovPnTesFatt SET Trasferito = NULL"));
        SCOPED_TRACE(s.nomeFile.toStdString());
        EsportazioneZucchetti run(Contesto(), avanzamento);
        EXPECT_TRUE(run.Esegui(s, imp).has_value());
        // More than one town is asked for, so a file that repeats a single code for every customer
        // does not pass.
        EXPECT_GT(CodiciComuni(s.nomeFile), 1);
    }
    SelezionePassepartout s;
    s.estrazione = estrazione;
    Prova().Applica(QStringLiteral("UPDATE MovPnTesFatt SET Trasferito = NULL"));
    s.anagrafiche = AnagrafichePassepartout::Tutte;
    // QTemporaryDir gives its path without a final slash, which is added here. This export is
    // given a folder rather than a file name and names its files itself.
    s.cartella = m_cartella.path() + u'/';
    s.idAzienda = QStringLiteral("1");
    s.dbMenu = m_dbMenu;
    EsportazionePassepartout run(Contesto(), avanzamento);
    run.Esegui(s);
    // On failure the folder's content and the messages shown are printed, which tells a file that
    // was not written from one without codes.
    EXPECT_GT(CodiciComuni(m_cartella.filePath(QStringLiteral("rubr_000001.CSV"))), 1)
        << QDir(m_cartella.path()).entryList().join(u' ').toStdString() << msg.Testi().join(u'\n').toStdString();
}

ISTANZIA_SU_MOTORE(ComuniDemo);

}  // namespace
