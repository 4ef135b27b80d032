/*
 * Drives the Passepartout export dialog on a SQLite company and checks what a user would notice:
 * initial values, messages, CSV files and closing. SetUp loads schema and data, then sets the
 * globals for ini file, working date and menu before it creates the dialog, so the expected values
 * trace back to those settings. The tests then press controls by name while a scripted message
 * object answers and records the prompts.
 */
#include "frame/core/globali.h"
#include "frame/forms/controlli.h"
#include "jobs/exports/passepartout/dialogs/frmscamofapass.h"
#include "platform/util/utilcomuni.h"
#include "schema/schema.h"
#include "tests/exports/passepartout/aziendapassepartout.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/databaseprova.h"
#include "tests/support/dialogoprova.h"
#include "tests/support/fileprova.h"
#include "tests/support/menuprova.h"
#include "tests/support/messaggi_scriptati.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The Passepartout dialog on the fixture company, driven by control name.
class FrmScaMoFaPassTest : public ::testing::Test, protected DialogoProva {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cartella.isValid());
        QSqlDatabase db = prova.Db().Database(prova.Conn());
        const Dialetto dialetto = prova.Db().DialettoConn(prova.Conn());
        ApplicaSchemaAzienda(db, dialetto);
        azienda.emplace(prova);
        ApplicaAziendaPassepartout(prova.Db(), prova.Conn());
        // The section and key are the ones the folder test reads back, and the value is the path
        // expected in Txt(50).
        gsIniFile = ScriviFileProva(ini.filePath("velmar.ini"), "[Scarico Mov Pn Fat PassePartout]\r\nNomeFile="
                                                                    + cartella.path().toUtf8() + "\r\n");
        gsPathDbMenu.clear();
        gtDataLavoro = QDate(2024, 1, 31);
        // The number 7 comes back zero-padded to six digits in the output names, as in
        // pnr1_000007.CSV.
        menu.parametri.insert(QStringLiteral("IdAzienda"), QStringLiteral("7"));
        menu.parametri.insert(QStringLiteral("Ditta.RegIvaVen"), QStringLiteral("A"));
        ggMenuClient = &menu;
        form = &CreaDialogo<FrmScaMoFaPass>();
    }
    void TearDown() override
    {
        // The dialog goes first, while the menu and the company still exist. The global pointer is
        // then cleared because it points to a member of this fixture and would dangle after the
        // test.
        ChiudiDialogo();
        ggMenuClient = nullptr;
        azienda.reset();
        gsIniFile.clear();
    }

    void Ok() { Premi(QStringLiteral("comOk")); }
    // QDir sorts by name by default, so the result can be compared with a fixed list.
    QStringList Files() const { return QDir(cartella.path()).entryList({"*.CSV"}, QDir::Files); }

    DatabaseProva prova{Motore::Sqlite};
    std::optional<AziendaInstallata> azienda;
    QTemporaryDir cartella;
    QTemporaryDir ini;
    MenuProva menu;
    FrmScaMoFaPass* form = nullptr;
};

TEST_F(FrmScaMoFaPassTest, SiApreConISuoiValoriIniziali)
{
    EXPECT_EQ(form->oiLoadOk(), 1);
    EXPECT_EQ(form->HelpContextID, 31871);
    EXPECT_TRUE(Controllo<QRadioButton>(QStringLiteral("OptAnaTrasf(1)"))->isChecked());
    EXPECT_EQ(Controllo<QRadioButton>(QStringLiteral("OptAnaTrasf(2)"))->text(), QStringLiteral("Nessuno"));
    EXPECT_EQ(Controllo<QComboBox>(QStringLiteral("cobTipoEstra"))->currentIndex(), 0);
    EXPECT_EQ(Controllo<QComboBox>(QStringLiteral("cobAccoda"))->currentIndex(), 0);
    EXPECT_EQ(Txt(10)->text(), QStringLiteral("31/01/2024"));
    EXPECT_EQ(Txt(20)->text(), QStringLiteral("A"));
    EXPECT_EQ(Txt(50)->text(), cartella.path());
    EXPECT_TRUE(Txt(45)->text().isEmpty());
}

TEST_F(FrmScaMoFaPassTest, CartellaMancanteRifiutata)
{
    Apri();
    // A child of the fresh temporary folder that nobody creates, hence missing on every machine.
    Txt(50)->setText(cartella.filePath(QStringLiteral("non-esiste")));
    MessaggiScriptati msg;
    Ok();
    EXPECT_EQ(msg.Testi(), QStringList({"Si prega di inserire la cartella del file"}));
    EXPECT_TRUE(Files().isEmpty());
    // A refusal must leave the dialog open for correction.
    EXPECT_TRUE(chiuse.isEmpty());
}

TEST_F(FrmScaMoFaPassTest, CartellaSceltaConCambiaConservataNelFileIni)
{
    Apri();
    QTemporaryDir altra;
    MessaggiScriptati msg;
    // The answer has to be ready before the press, which asks for the folder at once.
    msg.RispondiCartella(altra.path());
    Premi(QStringLiteral("ComOpz"));
    EXPECT_EQ(msg.Ultimo().testo, QStringLiteral("Directory per Scarico File"));
    EXPECT_EQ(Txt(50)->text(), altra.path());
    // Reads the file itself, since the text box alone would not prove that the choice was saved.
    QSettings letto(gsIniFile, QSettings::IniFormat);
    EXPECT_EQ(letto.value(QStringLiteral("Scarico Mov Pn Fat PassePartout/NomeFile")).toString(), altra.path());
}

TEST_F(FrmScaMoFaPassTest, PrimaEstrazioneScriveIFileETerminaIlLavoro)
{
    Apri();
    MessaggiScriptati msg;
    Ok();
    EXPECT_TRUE(msg.Ultimo().testo.startsWith(QStringLiteral("Elaborazione terminata")))
        << msg.Ultimo().testo.toStdString();
    EXPECT_EQ(Files(), QStringList({"pnr1_000007.CSV", "pnt1_000007.CSV", "rubr_000007.CSV"}));
    // The run leaves the folder with a closing slash, which QTemporaryDir's path lacks.
    EXPECT_EQ(Txt(50)->text(), cartella.path() + u'/');
    EXPECT_EQ(chiuse, QStringList({"frmScaMoFaPass"}));
}

}  // namespace
