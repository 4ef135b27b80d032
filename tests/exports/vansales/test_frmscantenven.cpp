/*
 * Drives the van-sales export dialog through its named controls, against a fixture company held in
 * SQLite, and checks what the dialog shows, writes and stores. The fixture prepares the database,
 * an ini file, a menu and a decoder, and publishes the last three through globals before it
 * creates the dialog. The ini file points the export at a temporary folder, so a test can press
 * the button and then compare the files found there and the messages caught by the scripted
 * message boxes.
 */
#include "frame/core/globali.h"
#include "frame/forms/colori.h"
#include "frame/forms/controlli.h"
#include "frame/forms/impostazioni_form.h"
#include "frame/startup/globaliavvio.h"
#include "jobs/exports/vansales/dialogs/frmscantenven.h"
#include "platform/decoder/velaiutodecoddb.h"
#include "schema/schema.h"
#include "tests/exports/vansales/aziendavendita.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/databaseprova.h"
#include "tests/support/dialogoprova.h"
#include "tests/support/fileprova.h"
#include "tests/support/menuprova.h"
#include "tests/support/messaggi_scriptati.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// The van-sales dialog on the fixture company, driven by control name.
class FrmScAnTenVenTest : public ::testing::Test, protected DialogoProva {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cartella.isValid());
        QSqlDatabase db = prova.Db().Database(prova.Conn());
        const Dialetto dialetto = prova.Db().DialettoConn(prova.Conn());
        // The general schema goes in first, then the installed company, and only then the extra
        // statements for van sales.
        ApplicaSchemaAzienda(db, dialetto);
        azienda.emplace(prova);
        ApplicaDdl(db, dialetto, AziendaVendita());
        // The dialog must come up with this folder in field 20, so section and key have to match
        // the ones it reads.
        gsIniFile = ScriviFileProva(ini.filePath("velmar.ini"),
                                    "[Scarico Mov Tent Vend]\r\nNomeFile=" + cartella.path().toUtf8() + "\r\n");
        menu.parametri.insert(QStringLiteral("Mag.ListinoPrincipale"), QStringLiteral("BASE"));
        menu.registra = true;
        ggMenuClient = &menu;
        decoder.Inizializza(nullptr, &menu, db, dialetto, 0x80000005, 255, QStringLiteral("p"),
                            QStringLiteral("dd/mm/yyyy"));
        ggAiutoDecod = &decoder;
        // The dialog is created last, when the ini path, the menu and the decoder are already in
        // place for its load.
        form = &CreaDialogo<FrmScAnTenVen>();
    }
    void TearDown() override
    {
        // The dialog is closed while the menu and decoder globals still point at live objects;
        // only then are they cleared.
        ChiudiDialogo();
        ggAiutoDecod = nullptr;
        ggMenuClient = nullptr;
        azienda.reset();
        gsIniFile.clear();
    }

    // QDir sorts by name by default, so the tests can compare against a list in fixed order.
    QStringList Files() const { return QDir(cartella.path()).entryList(QDir::Files); }

    DatabaseProva prova{Motore::Sqlite};
    std::optional<AziendaInstallata> azienda;
    QTemporaryDir cartella;
    QTemporaryDir ini;
    MenuProva menu;
    VelAiutoDecodDb decoder;
    FrmScAnTenVen* form = nullptr;
};

TEST_F(FrmScAnTenVenTest, SiApreConOgniTabellaSpuntataELaCartellaMemorizzata)
{
    EXPECT_EQ(form->oiLoadOk(), 1);
    EXPECT_EQ(form->HelpContextID, 31860);
    EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("Tentata Vendita - Scarico anagrafiche su file")));
    for (const char* nome : {"CheScaClienti", "CheScaArticoli", "CheScaPart", "CheScaListini", "CheScaSiaTab"})
        EXPECT_TRUE(Controllo<QCheckBox>(QLatin1String(nome))->isChecked()) << nome;
    EXPECT_EQ(Controllo<QCheckBox>(QStringLiteral("CheScaPart"))->text(), QStringLiteral("Partite Aperte (PARAPE)"));
    EXPECT_EQ(Txt(20)->text(), cartella.path());
    EXPECT_TRUE(Txt(10)->text().isEmpty());
    EXPECT_NE(Controllo(QStringLiteral("ComHlp(10)")), nullptr);
    EXPECT_NE(Controllo(QStringLiteral("DriBackup")), nullptr);
    // The stored folder is the one selected in the folder list.
    auto* cartelle = Controllo<QTreeView>(QStringLiteral("DirBackup"));
    ASSERT_NE(cartelle, nullptr);
    EXPECT_EQ(static_cast<QFileSystemModel*>(cartelle->model())->filePath(cartelle->currentIndex()), cartella.path());
}

TEST_F(FrmScAnTenVenTest, ScaricaLeTabelleSpuntateERestaAperto)
{
    Apri();
    Scrivi(10, QStringLiteral("7"));
    EXPECT_EQ(Controllo<QLabel>(QStringLiteral("lab(10)"))->text(), QStringLiteral("Mario Agente"));
    Controllo<QCheckBox>(QStringLiteral("CheScaListini"))->setChecked(false);
    MessaggiScriptati msg;
    Premi(QStringLiteral("comOk"));
    EXPECT_TRUE(msg.Ultimo().testo.startsWith(QStringLiteral("Elaborazione terminata")))
        << msg.Ultimo().testo.toStdString();
    // The price lists were unticked, so ARTLIS is absent. The open items stayed ticked and still
    // leave no file. Agent 7 becomes the extension 007.
    EXPECT_EQ(Files(), QStringList({"ANACLI.007", "ANAPRO.007", "SIATAB.007"}));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(chiuse.isEmpty());

    // A second run from the same window replaces the files. Between the two
    // the program's event loop deletes what the first run left to it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Controllo<QCheckBox>(QStringLiteral("CheScaListini"))->setChecked(true);
    Premi(QStringLiteral("comOk"));
    EXPECT_TRUE(msg.Ultimo().testo.startsWith(QStringLiteral("Elaborazione terminata")))
        << msg.Ultimo().testo.toStdString();
    EXPECT_EQ(Files(), QStringList({"ANACLI.007", "ANAPRO.007", "ARTLIS.007", "SIATAB.007"}));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(FrmScAnTenVenTest, NuovaCartellaConservataNelFileIni)
{
    Apri();
    QTemporaryDir altra;
    Scrivi(20, altra.path());
    // No run is started here: writing the field is enough to store the folder. A separate
    // QSettings reads it back from the file, with the slash parting section from key.
    QSettings letto(gsIniFile, QSettings::IniFormat);
    EXPECT_EQ(letto.value(QStringLiteral("Scarico Mov Tent Vend/NomeFile")).toString(), altra.path());
}

TEST_F(FrmScAnTenVenTest, CampoInErroreFermaLaCorsaConDatoErrato)
{
    Apri();
    Scrivi(10, QStringLiteral("7"));
    // The error state is the background colour itself. The folder text stays valid, so the colour
    // alone must stop the run.
    ImpostaColoreSfondo(Txt(20), glColErrore);
    MessaggiScriptati msg;
    Premi(QStringLiteral("comOk"));
    // Comparing the whole list proves that the refusal is the one message shown and that no
    // closing summary follows it.
    EXPECT_EQ(msg.Testi(), QStringList({"Dato Errato"}));
    EXPECT_EQ(msg.Ultimo().richiesta.pvFontSize, 12);
    EXPECT_TRUE(Files().isEmpty());
}

}  // namespace
