#include "frame/core/globali.h"
#include "frame/forms/griglia.h"
#include "frame/forms/impostazioni_form.h"
#include "frame/startup/globaliavvio.h"
#include "jobs/ddtexchange/dialogs/frmcaricddt.h"
#include "jobs/ddtexchange/dialogs/frmscarddt.h"
#include "jobs/exports/generico/dialogs/frmscamofat.h"
#include "jobs/exports/passepartout/dialogs/frmscamofapass.h"
#include "jobs/exports/pragma/dialogs/frmscamofapragma.h"
#include "jobs/exports/teamsystem/dialogs/frmscamofateams.h"
#include "jobs/exports/trasffat/dialogs/frmtrasffat.h"
#include "jobs/exports/vansales/dialogs/frmscantenven.h"
#include "jobs/exports/zucchetti/dialogs/frmzucchetti.h"
#include "jobs/purge/dialogs/frmcancddt.h"
#include "jobs/purge/dialogs/frmcancfat.h"
#include "jobs/purge/dialogs/frmcancfatpass.h"
#include "jobs/recovery/dialogs/frmunlockddt.h"
#include "jobs/recovery/dialogs/frmunlockfat.h"
#include "jobs/recovery/dialogs/frmunlocktra.h"
#include "jobs/repricing/dialogs/frmricalcprezddtfat.h"
#include "platform/decoder/velaiutodecoddb.h"
#include "tests/exports/support/aziendaesportazioni.h"
#include "tests/support/dialogoprova.h"
#include "tests/support/fileprova.h"
#include "tests/support/messaggi_scriptati.h"
#include "tests/support/stampatesti.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

// Lists of texts as GoogleTest shows them in a failure.
inline void PrintTo(const QStringList& testi, std::ostream* os)
{
    *os << '{' << testi.join(QStringLiteral(" | ")).toStdString() << '}';
}

namespace {

// The windows of the seventeen jobs on a company that cannot be written (its
// connection refuses every write), with invoices and movements already
// exported, a journal row for each recovery and an agent with customers:
// every window opens; the van-sales export and the re-extractions, which
// only read the company, run to their end; every other run is refused as
// "&Ok" is pressed, with one notice and before any question or check, and
// its window stays open.
class AziendaSolaLetturaTest : public SuEsportazioni, protected DialogoProva {
protected:
    void SetUp() override
    {
        SuEsportazioni::SetUp();
        if (IsSkipped()) return;
        gsIniFile =
            ScriviFileProva(Percorso(QStringLiteral("velmar.ini")),
                            "[Connessioni]\r\nDriveDB=" + m_cartella.path().toUtf8()
                                + "\r\n[Base]\r\nDirCarica=/\r\nDirDB=/\r\n[Scarico Mov Tent Vend]\r\nNomeFile="
                                + m_cartella.path().toUtf8() + "\r\n[Scarico Mov Pn Fat PassePartout]\r\nNomeFile="
                                + m_cartella.path().toUtf8() + "\r\n");
        gtDataLavoro = QDate(2024, 3, 31);
        // The Zucchetti runs: protocol prefix "A", the sales VAT register of
        // 2024 and the towns table of the menu database.
        Esegui(QStringLiteral("Update MovPnTesFatt Set PreProt = 'A', NumProt = NumReg"));
        Inserisci(QStringLiteral("LibriIva"), {{"Anno", 2024}, {"TipoReg", "V"}, {"Pref", "A"}, {"Attivita", "1"}});
        gsPathDbMenu = Percorso(QStringLiteral("menu.mdb"));
        {
            QSqlDatabase menu = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("menusolalettura"));
            menu.setDatabaseName(gsPathDbMenu);
            ASSERT_TRUE(menu.open());
            QSqlQuery(menu).exec(QStringLiteral(
                "CREATE TABLE Comuni (Comune VARCHAR(40), SiglaProv VARCHAR(2), CodErariale VARCHAR(4))"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("menusolalettura"));
        // Movement 1, with its rows, exported before as movement 7 was.
        Esegui(QStringLiteral("Update MovPnTesFatt Set Trasferito = 'S' Where NumReg = 1"));
        // The Pragma customer's code; the van-sales agent "7" with the customers.
        Esegui(QStringLiteral("Update PianoConti Set CodTrascodifica = 'C1' Where Conto = '000001' And Gruppo = '06'"));
        Inserisci(QStringLiteral("Agenti"), {{"Agente", "7"}, {"Descrizione", "Mario Agente"}});
        Esegui(QStringLiteral("Update PianoConti Set Agente1 = '7' Where Gruppo = '06'"));
        // An interrupted job for each recovery: an invoice print, a DDT print, an invoice posting.
        const auto blocca = [this](const char* tipo, int numReg, const char* stato, const char* gestione) {
            Inserisci(QStringLiteral("LockGest"), {{"Tipo", tipo},
                                                   {"Anno", 2024},
                                                   {"NumReg", numReg},
                                                   {"Utente", "MARIO"},
                                                   {"Stato", stato},
                                                   {"Gestione", gestione},
                                                   {"Ora", "2024-03-15 10:30:05"}});
        };
        blocca("F", 5, "0", "2");
        blocca("D", 6, "0", "1");
        blocca("F", 37, "2", "4");
        QSqlDatabase db = Db().Database(Conn());
        decoder.Inizializza(nullptr, &m_menu, db, DialettoDb(), 0x80000005, 255, QStringLiteral("p"),
                            QStringLiteral("dd/mm/yyyy"));
        ggAiutoDecod = &decoder;
        Db().Execute(Conn(), QStringLiteral("PRAGMA query_only = ON"));
    }
    void TearDown() override
    {
        ChiudiDialogo();
        ggAiutoDecod = nullptr;
        gsPathDbMenu.clear();
        gsIniFile.clear();
        SuEsportazioni::TearDown();
    }

    template <class F>
    std::function<JobForm&()> Dialogo()
    {
        return [this]() -> JobForm& { return CreaDialogo<F>(); };
    }
    // The files the runs wrote in the test's folder.
    QStringList Scritti() const
    {
        QStringList file = QDir(m_cartella.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        file.removeAll(QStringLiteral("velmar.ini"));
        file.removeAll(QStringLiteral("menu.mdb"));
        return file;
    }
    void Riestrazione() { Controllo<QComboBox>(QStringLiteral("cobTipoEstra"))->setCurrentIndex(1); }

    VelAiutoDecodDb decoder;
};

TEST_P(AziendaSolaLetturaTest, OgniFinestraSiApreCorreSoloCioCheLegge)
{
    const QString motivo = QStringLiteral(
        "L'azienda non può essere modificata: il file dell'azienda è aperto in sola "
        "lettura.\r\n");
    const QString lavoro = motivo + QStringLiteral("Il lavoro si potrà eseguire quando l'azienda si potrà modificare.");
    const QString estrazione =
        motivo
        + QStringLiteral(
            "L'estrazione si potrà eseguire quando l'azienda si potrà modificare; la riestrazione "
            "dei dati già scaricati, che non modifica l'azienda, si può eseguire anche ora.");
    const QString ripristino = motivo
                               + QStringLiteral(
                                   "I lavori interrotti si possono riprendere o sbloccare solo "
                                   "quando l'azienda si può modificare.");
    const auto nulla = [] {};
    const auto primaRiga = [this] { Controllo<Griglia>(QStringLiteral("griLock"))->ImpostaRiga(1); };
    const auto numeri = [this] {
        Riestrazione();
        Scrivi(30, QStringLiteral("1"));
        Scrivi(40, QStringLiteral("9"));
    };
    const auto numeriEDate = [this, numeri] {
        numeri();
        Scrivi(60, QStringLiteral("01/01/2024"));
        Scrivi(70, QStringLiteral("31/12/2024"));
    };
    const auto spedizione = [this](bool ago) {
        return [this, ago] {
            Riestrazione();
            Scrivi(80, QStringLiteral("3"));
            Scrivi(90, QStringLiteral("03/03/2024"));
            if (ago) Scrivi(95, QStringLiteral("AB"));
        };
    };
    const struct {
        const char* lavoro;
        std::function<JobForm&()> crea;
        std::function<void()> prepara;
        QString rifiuto;  // empty: the run goes through
        QStringList scritti{};
        bool chiude = false;  // the job ends after the run, as on any company
    } casi[] = {
        {"frmUnLockFat", Dialogo<FrmUnLockFat>(), primaRiga, ripristino},
        {"frmUnLockDdt", Dialogo<FrmUnLockDdt>(), primaRiga, ripristino},
        {"frmUnLockTra", Dialogo<FrmUnLockTra>(), primaRiga, ripristino},
        {"frmCancFat", Dialogo<FrmCancFat>(), nulla, lavoro},
        {"frmCancDdt", Dialogo<FrmCancDdt>(), nulla, lavoro},
        {"frmCancFatPass", Dialogo<FrmCancFatPass>(), nulla, lavoro},
        {"frmScarDdt", Dialogo<FrmScarDdt>(), nulla, lavoro},
        {"frmCaricDDT", Dialogo<FrmCaricDdt>(), nulla, lavoro},
        {"FrmRicalcPrezDdtFat", Dialogo<FrmRicalcPrezDdtFat>(), nulla, lavoro},
        {"frmTrasfFat", Dialogo<FrmTrasfFat>(), nulla, estrazione},
        {"frmScaMoFat", Dialogo<FrmScaMoFat>(), nulla, estrazione},
        {"frmScaMoFaTeamS", Dialogo<FrmScaMoFaTeamS>(), nulla, estrazione},
        {"frmScaMoFaPragma", Dialogo<FrmScaMoFaPragma>(), nulla, estrazione},
        {"frmScaMoFaZucchetti", Dialogo<FrmScaMoFaZucchetti>(), nulla, estrazione},
        {"frmScaMoFaZucc_2016", Dialogo<FrmScaMoFaZucc2016>(), nulla, estrazione},
        {"frmScaMoFaPass", Dialogo<FrmScaMoFaPass>(), nulla, estrazione},
        {"frmTrasfFat", Dialogo<FrmTrasfFat>(), numeri, QString(), {"Mov1.txt"}},
        {"frmScaMoFat", Dialogo<FrmScaMoFat>(), numeriEDate, QString(), {"MovPN1.txt", "MovPN1Tab.txt"}},
        {"frmScaMoFaTeamS", Dialogo<FrmScaMoFaTeamS>(), numeriEDate, QString(), {"MovPN1.txt"}},
        {"frmScaMoFaPragma",
         Dialogo<FrmScaMoFaPragma>(),
         [this] { Riestrazione(); },
         QString(),
         {"Clienti_1.txt", "Movimenti_1.txt"}},
        {"frmScaMoFaZucchetti", Dialogo<FrmScaMoFaZucchetti>(), spedizione(false), QString(), {"IM000001.D"}, true},
        {"frmScaMoFaZucc_2016", Dialogo<FrmScaMoFaZucc2016>(), spedizione(true), QString(), {"AGO000001.TXT"}, true},
        {"frmScaMoFaPass",
         Dialogo<FrmScaMoFaPass>(),
         [this] { Riestrazione(); },
         QString(),
         {"pnr1_000001.CSV", "pnt1_000001.CSV", "rubr_000001.CSV"},
         true},
        {"frmScAnTenVen",
         Dialogo<FrmScAnTenVen>(),
         [this] { Scrivi(10, QStringLiteral("7")); },
         QString(),
         {"ANACLI.007"}},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(std::string(caso.lavoro) + (caso.rifiuto.isEmpty() ? " eseguito" : " rifiutato"));
        ChiudiDialogo();
        chiuse.clear();
        for (const QString& file : Scritti()) QFile::remove(m_cartella.filePath(file));
        JobForm& form = caso.crea();
        ASSERT_EQ(form.oiLoadOk(), 1);
        Apri();
        caso.prepara();
        // No answer is scripted: a question fails the test.
        MessaggiScriptati msg;
        Premi(QStringLiteral("comOk"));
        const QStringList testi = msg.Testi();
        if (!caso.rifiuto.isEmpty()) {
            EXPECT_EQ(testi, QStringList{caso.rifiuto});
            EXPECT_TRUE(Scritti().isEmpty()) << Scritti().join(u' ').toStdString();
        } else {
            ASSERT_FALSE(testi.isEmpty());
            EXPECT_TRUE(testi.last().startsWith(QStringLiteral("Elaborazione terminata")))
                << testi.join(u'|').toStdString();
            for (const QString& testo : testi) {
                EXPECT_FALSE(testo.startsWith(QStringLiteral("L'azienda non può"))) << testo.toStdString();
                EXPECT_FALSE(testo.contains(QStringLiteral("Errore("))) << testo.toStdString();
            }
            for (const QString& file : caso.scritti) {
                EXPECT_TRUE(Scritti().contains(file))
                    << file.toStdString() << " fra " << Scritti().join(u' ').toStdString();
            }
        }
        EXPECT_EQ(chiuse, caso.chiude ? QStringList{QString::fromLatin1(caso.lavoro)} : QStringList());
        if (!caso.chiude) {
            EXPECT_TRUE(form.isVisible());
        }
    }
    // Nothing was marked, and the journal kept its rows.
    EXPECT_EQ(Trasferiti(), (QStringList{QStringLiteral("1"), QStringLiteral("7")}));
    EXPECT_EQ(Trasferiti(QStringLiteral("FatTest"), QStringLiteral("NumRif")), QStringList{QStringLiteral("7")});
    EXPECT_EQ(Righe(QStringLiteral("Select Count(*) From LockGest")), QStringList{QStringLiteral("3")});
}

INSTANTIATE_TEST_SUITE_P(Motore, AziendaSolaLetturaTest, ::testing::Values(Motore::Sqlite), NomeParametroMotore);

}  // namespace
