/*
 * Checks reading and writing of the suite and company INI files, the warning about repeated
 * sections, and parameter reading through the menu client. The code under test finds its files and
 * its menu through globals, so the Configurazione fixture points gsIniFile and gsIniFile2 at files
 * in a temporary folder, and the Parametri fixture points ggMenuClient at a recording double. Both
 * clear their globals at the end, because the files and the double go away with the fixture.
 */
#include "frame/config/configurazione.h"
#include "frame/core/globali.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"
#include "tests/support/fileprova.h"
#include "tests/support/menuprova.h"
#include "tests/support/messaggi_scriptati.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QByteArray iniSuite = "[Base]\r\nDirCarica=\\Export\r\n[Scarico ddt]\r\nNomeFile=vecchio.Ddt\r\n";
const QByteArray iniDitta =
    "[Connessioni]\r\nDriveDB=C:\r\n; cartella della ditta\r\n[Base]\r\nDirDB=Ditte\\Uno\r\n"
    "[Scarico Mov Pn Fat]\r\nNomeFile=mov.txt\r\n";

// A suite INI and a company INI in a temporary folder, set as the program's INI files.
class Configurazione : public testing::Test {
protected:
    // Writes both files anew with their starting content; some tests call it again halfway to undo
    // their own changes.
    void SetUp() override
    {
        gsIniFile = scrivi("velmar.ini", iniSuite);
        gsIniFile2 = scrivi("ditta1.ini", iniDitta);
    }
    void TearDown() override
    {
        gsIniFile.clear();
        gsIniFile2.clear();
    }
    QString scrivi(const QString& nome, const QByteArray& contenuto)
    {
        return ScriviFileProva(m_cartella.filePath(nome), contenuto);
    }
    QTemporaryDir m_cartella;
    MessaggiScriptati m_messaggi;
};

TEST_F(Configurazione, LeggiIniELeggiPercorso)
{
    QString valore;
    // The result is the length of the value found, here 2 for "C:", and section and key match
    // whatever their case.
    EXPECT_EQ(LeggiIni("connessioni", "drivedb", "", valore), 2);
    EXPECT_EQ(valore, QStringLiteral("C:"));
    // The company INI holds [Base] too, without DirCarica: the suite INI answers.
    EXPECT_EQ(LeggiIni("Base", "DirCarica", "", valore), 7);
    // A missing key returns 0 although the default handed back is not empty, so the result tells
    // found from not found.
    EXPECT_EQ(LeggiIni("Base", "Manca", "predefinito", valore), 0);
    EXPECT_EQ(valore, QStringLiteral("predefinito"));

    // The drive letter is dropped and backslashes become slashes: C: with \Export gives /Export.
    // In the next case Ditte\Uno has no leading backslash and still comes out as an absolute path.
    EXPECT_EQ(LeggiPercorso("Mov01.txt", "Connessioni", "DriveDB", "Base", "DirCarica"),
              QStringLiteral("/Export/Mov01.txt"));
    EXPECT_EQ(LeggiPercorso("ditta.db", "Connessioni", "DriveDB", "Base", "DirDB"),
              QStringLiteral("/Ditte/Uno/ditta.db"));
    // Both the drive and DirDB are held only by the company INI, so without it the bare file name
    // is left.
    gsIniFile2.clear();
    EXPECT_EQ(LeggiPercorso("ditta.db", "Connessioni", "DriveDB", "Base", "DirDB"), QStringLiteral("ditta.db"));
}

TEST_F(Configurazione, ScriviIniSceglieIlFile)
{
    const struct {
        const char* caso;
        const char* sezione;
        const char* chiave;
        // Decides only where a new key goes, 1 for the suite INI and 2 for the company INI; a key
        // already in one of the files is updated there, whatever the selector.
        int selettore;
        bool nellaSuite;
    } casi[] = {
        {"chiave nuova, selettore 1: INI della suite", "Scarico Pragma", "NomeFile", 1, true},
        {"chiave nuova, selettore 2: INI della ditta", "Scarico TeamSystem", "NomeFile", 2, false},
        {"chiave solo nella ditta, selettore 1", "Scarico Mov Pn Fat", "NomeFile", 1, false},
        {"chiave nella suite, selettore 2", "Scarico ddt", "NomeFile", 2, true},
    };
    for (const auto& c : casi) {
        // Each case needs the starting files, or a key written by an earlier case would count as
        // already present.
        SetUp();
        ASSERT_TRUE(ScriviIni(c.sezione, c.chiave, "/home/utente/nuovo.txt", false, true, c.selettore)) << c.caso;
        QString nellaSuite;
        QString nellaDitta;
        // Each file is read by itself, since LeggiIni looks in both and could not tell which one
        // was written.
        UtilComuni::LeggiIniFile(c.sezione, c.chiave, "", nellaSuite, gsIniFile);
        UtilComuni::LeggiIniFile(c.sezione, c.chiave, "", nellaDitta, gsIniFile2);
        EXPECT_EQ(nellaSuite == "/home/utente/nuovo.txt", c.nellaSuite) << c.caso;
        EXPECT_EQ(nellaDitta == "/home/utente/nuovo.txt", !c.nellaSuite) << c.caso;
    }
    EXPECT_TRUE(m_messaggi.Mostrati().isEmpty());
}

TEST_F(Configurazione, ScriviIniConUnaSolaIni)
{
    // A company INI naming the suite INI (case aside) counts as none.
    gsIniFile2 = gsIniFile.toUpper() == gsIniFile ? gsIniFile.toLower() : gsIniFile.toUpper();
    // Selector 2 asks for the company INI, yet the key lands in the suite INI; 5 is the length of
    // "x.txt".
    ASSERT_TRUE(ScriviIni("Scarico TeamSystem", "NomeFile", "x.txt", false, true, 2));
    QString valore;
    EXPECT_EQ(UtilComuni::LeggiIniFile("Scarico TeamSystem", "NomeFile", "", valore, gsIniFile), 5);

    const QString esplicita = scrivi("altra.ini", "");
    ASSERT_TRUE(ScriviIni("Zona", "Chiave", "1", false, true, 1, false, false, esplicita));
    EXPECT_EQ(LeggiFileProva(esplicita), QByteArray("[Zona]\r\nChiave=1\r\n"));
}

TEST_F(Configurazione, ScriviIniCancellaChiaviESezioni)
{
    // With the first of the two removal flags the [Base] header goes together with its key, while
    // the second, used below, removes the key and leaves the header. DirDB is found in the company
    // INI despite selector 1, and the suite's own [Base] stays whole.
    ASSERT_TRUE(ScriviIni("Base", "DirDB", "valore ignorato", false, true, 1, true));
    EXPECT_EQ(
        LeggiFileProva(gsIniFile2),
        QByteArray(
            "[Connessioni]\r\nDriveDB=C:\r\n; cartella della ditta\r\n[Scarico Mov Pn Fat]\r\nNomeFile=mov.txt\r\n"));
    ASSERT_TRUE(ScriviIni("Scarico ddt", "NomeFile", "", false, true, 1, false, true));
    EXPECT_EQ(LeggiFileProva(gsIniFile), QByteArray("[Base]\r\nDirCarica=\\Export\r\n[Scarico ddt]\r\n"));
}

TEST_F(Configurazione, ScriviIniFallisceSenzaSollevareErrori)
{
    const QString testa = QStringLiteral(
        "Aggiornamento del valore : x\r\nnella sezione : Manca\r\nparametro : Chiave\r\n"
        "NON RIUSCITO.\r\n");
    // The fifth argument, false, forbids creating a missing key, so both calls fail. Only the
    // first has the fourth argument true and shows a message, which is why four failures in this
    // test leave three messages.
    EXPECT_FALSE(ScriviIni("Manca", "Chiave", "x", true, false));
    EXPECT_FALSE(ScriviIni("Manca", "Chiave", "x", false, false));
    EXPECT_EQ(LeggiFileProva(gsIniFile), iniSuite);

    gsIniFile = m_cartella.filePath("cartella-assente/velmar.ini");
    EXPECT_FALSE(ScriviIni("Manca", "Chiave", "x", true));

    SetUp();
    // The line breaks would make the rest of the value a section of its own in the file, so the
    // write is refused and the file must stay byte for byte as it was.
    const QString nonValido = QStringLiteral("x\r\n[Connessioni]\r\nConnect=ODBC;DSN=Altra");
    EXPECT_FALSE(ScriviIni("Scarico ddt", "NomeFile", nonValido, true));
    EXPECT_EQ(LeggiFileProva(gsIniFile), iniSuite);

    ASSERT_EQ(m_messaggi.Mostrati().size(), 3);
    EXPECT_EQ(m_messaggi.Mostrati()[0].testo, testa + QStringLiteral("durante la ricerca"));
    EXPECT_EQ(m_messaggi.Mostrati()[1].testo, testa + QStringLiteral("durante l' aggiornamento(1)"));
    EXPECT_EQ(m_messaggi.Mostrati()[2].testo,
              QStringLiteral("Aggiornamento del valore : ") + nonValido
                  + QStringLiteral("\r\nnella sezione : Scarico ddt\r\nparametro : NomeFile\r\n"
                                   "NON RIUSCITO.\r\ndurante l' aggiornamento(2)"));
    EXPECT_EQ(m_messaggi.Ultimo().pulsantiSistema, MbOk);
    EXPECT_EQ(m_messaggi.Ultimo().icona, IconaNessuna);
}

// The keys of a section written again are told with the file, the section,
// its line and the keys; a file named twice (the suite INI that is its own
// company INI) is told once, an empty name and a file without such
// sections not at all.
TEST_F(Configurazione, AvvisoDelleSezioniRipetute)
{
    gsIniFile =
        scrivi("velmar.ini", iniSuite + "[Connessioni]\r\nDriveDB=C:\r\n[connessioni]\r\nGiornaleSqlite=Rollback\r\n");
    gsIniFile2 = scrivi("ditta dell'anno.ini", iniDitta + "[BASE]\r\nDirDB=Ditte\\Due\r\nDirCarica=\\Import\r\n");
    EXPECT_EQ(AvvisoSezioniRipetute({gsIniFile, QString(), gsIniFile2, gsIniFile}),
              QStringLiteral("Il file di inizializzazione '%1' ha la sezione [connessioni] scritta di nuovo alla riga "
                             "7: la chiave GiornaleSqlite non viene letta, né da questo programma né dagli altri "
                             "programmi della suite, perché vale solo la prima sezione [connessioni]. Spostarla "
                             "nella prima sezione [connessioni] e togliere la sezione ripetuta.\n"
                             "Il file di inizializzazione '%2' ha la sezione [BASE] scritta di nuovo alla riga 8: le "
                             "chiavi DirDB, DirCarica non vengono lette, né da questo programma né dagli altri "
                             "programmi della suite, perché vale solo la prima sezione [BASE]. Spostarle nella "
                             "prima sezione [BASE] e togliere la sezione ripetuta.")
                  .arg(gsIniFile, gsIniFile2));
    EXPECT_EQ(AvvisoSezioniRipetute({scrivi("sana.ini", iniSuite), m_cartella.filePath("manca.ini")}), QString());
}

class Parametri : public testing::Test {
protected:
    void SetUp() override
    {
        // Calls are recorded only on request, and the checks on Chiamate below depend on it.
        m_menu.registra = true;
        ggMenuClient = &m_menu;
    }
    void TearDown() override { ggMenuClient = nullptr; }
    MenuProva m_menu;
};

TEST_F(Parametri, LeggiParametroConMarcatorePredefinitoEAlternativa)
{
    m_menu.parametri.insert(QStringLiteral("Personal.Tutti.§DataMinima"), QStringLiteral("01/01/2000"));
    m_menu.parametri.insert(QStringLiteral("Personal.Tutti.§Vuoto"), QStringLiteral(""));
    m_menu.parametri.insert(QStringLiteral("Personal.Vecchia.§Chiave"), QStringLiteral("S"));
    // The missing-value marker in upper case must count as missing too, so this stored value gives
    // way to the default.
    m_menu.parametri.insert(QStringLiteral("Personal.Tutti.§Maiuscolo"), QStringLiteral("§Ç~$!^"));

    const auto N = std::optional<QVariant>(QStringLiteral("N"));
    EXPECT_EQ(LeggiParametro("Tutti", "DataMinima", QStringLiteral("01/01/1900")).toString(), "01/01/2000");
    EXPECT_EQ(m_menu.Chiamate(QStringLiteral("LeggiPar")).last(),
              QStringLiteral("LeggiPar|Personal.Tutti.§DataMinima"));
    EXPECT_EQ(LeggiParametro("Tutti", "Manca", N).toString(), "N");
    // Without a default the marker itself reaches the caller, while a parameter stored as empty,
    // read next, stays empty and does not become "N".
    EXPECT_EQ(LeggiParametro("Tutti", "Manca").toString(), MarcatoreParametroMancante);
    EXPECT_EQ(LeggiParametro("Tutti", "Vuoto", N).toString(), QString());
    EXPECT_EQ(LeggiParametro("Tutti", "Maiuscolo", N).toString(), "N");

    QVariant grezzo;
    // The alternative pair is tried because the first key is missing. `grezzo` receives the value
    // before the default is applied: "S" here, but the marker when the alternative is missing too,
    // even though the function returns "N".
    EXPECT_EQ(
        LeggiParametro("Tutti", "Manca", N, &grezzo, QStringLiteral("Vecchia"), QStringLiteral("Chiave")).toString(),
        "S");
    EXPECT_EQ(grezzo.toString(), "S");
    EXPECT_EQ(
        LeggiParametro("Tutti", "Manca", N, &grezzo, QStringLiteral("Vecchia"), QStringLiteral("Assente")).toString(),
        "N");
    EXPECT_EQ(grezzo.toString(), MarcatoreParametroMancante);
    // Without both parts of the alternative pair only the first key is read.
    m_menu.chiamate.clear();
    EXPECT_EQ(LeggiParametro("Tutti", "Manca", N, nullptr, QStringLiteral("Vecchia")).toString(), "N");
    EXPECT_EQ(m_menu.Chiamate(QStringLiteral("LeggiPar")),
              QStringList{QStringLiteral("LeggiPar|Personal.Tutti.§Manca")});
}

TEST(ParametriSenzaMenu, ErroreAlChiamante)
{
    ggMenuClient = nullptr;
    try {
        LeggiParametro("Tutti", "DataMinima");
        // Reached only if the call above does not throw; without this the test would pass in
        // silence.
        ADD_FAILURE() << "nessun errore";
    } catch (const ErroreRuntime& e) {
        EXPECT_EQ(e.numero(), 91);
    }
}

}  // namespace
