/*
 * Checks how an INI file is read, edited and saved, and how UtilComuni looks a value up in one or
 * two such files. The tests write sample bytes into a temporary directory, build an IniFile on the
 * path, and compare either the values returned or the bytes left on disk. Edits are made on the
 * object and followed by Salva before the file is read back. Comparing bytes makes comments, blank
 * lines, key order, CR LF and Windows-1252 letters part of what must be preserved.
 */
#include "platform/util/errore.h"
#include "platform/util/inifile.h"
#include "platform/util/utilcomuni.h"
#include "tests/support/fileprova.h"

#include <QFile>
#include <QFileDevice>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// A suite INI as the Windows programs leave it: Windows-1252, CR LF, comments.
const QByteArray iniSuite =
    "; Configurazione della suite\r\n"
    "[Menu]\r\n"
    "NomeDB = Menu.db \r\n"
    "DriveDB=C:\r\n"
    "\r\n"
    "; Collegamento\r\n"
    "[Connessioni]\r\n"
    "DriveDB=D:\r\n"
    "Connect=\r\n"
    "Descrizione=\"  Societ\xe0 prova  \"\r\n"
    "; fine connessioni\r\n"
    "\r\n"
    "[Parametri Generali]\r\n"
    "NumIni=3 ditte\r\n"
    "Vuoto=\r\n"
    "Lettere=abc\r\n";

// GoogleTest builds a new fixture for each test and QTemporaryDir deletes its directory when
// destroyed, so tests can reuse the name velmar.ini without meeting each other's files.
class Ini : public testing::Test {
protected:
    QString scrivi(const QString& nome, const QByteArray& contenuto)
    {
        return ScriviFileProva(m_cartella.filePath(nome), contenuto);
    }
    QTemporaryDir m_cartella;
};

TEST_F(Ini, LetturaSenzaRiguardoAlleMaiuscole)
{
    const IniFile ini(scrivi("velmar.ini", iniSuite));
    // DriveDB occurs in both [Menu] and [Connessioni], so C: and D: show that a lookup stays
    // within its section. Spaces around an unquoted value are dropped, while quotes are removed
    // but keep the spaces inside them. A key without a value gives an empty string; a missing key,
    // a missing section or a comment line gives nullopt.
    const struct {
        const char* sezione;
        const char* chiave;
        std::optional<QString> atteso;
    } casi[] = {
        {"menu", "nomedb", QStringLiteral("Menu.db")},
        {"MENU", "DriveDB", QStringLiteral("C:")},
        {"Connessioni", "DRIVEDB", QStringLiteral("D:")},
        {"Connessioni", "Connect", QStringLiteral("")},
        {"Connessioni", "Descrizione", QStringLiteral("  Società prova  ")},
        {"Connessioni", "Assente", std::nullopt},
        {"Assente", "DriveDB", std::nullopt},
        {"Connessioni", "; fine connessioni", std::nullopt},
    };
    for (const auto& c : casi) EXPECT_EQ(ini.Valore(c.sezione, c.chiave), c.atteso) << c.sezione << "/" << c.chiave;
}

TEST_F(Ini, LetturaInteraComeIlSistema)
{
    const IniFile ini(scrivi("velmar.ini", iniSuite));
    // Leading digits count and the rest is ignored, so "3 ditte" gives 3. A key that is present
    // but has no digits, or is empty, gives 0; the default 7 comes back only when the key is
    // missing.
    EXPECT_EQ(ini.ValoreIntero("Parametri Generali", "NumIni", 0), 3);
    EXPECT_EQ(ini.ValoreIntero("Parametri Generali", "Lettere", 7), 0);
    EXPECT_EQ(ini.ValoreIntero("Parametri Generali", "Vuoto", 7), 0);
    EXPECT_EQ(ini.ValoreIntero("Parametri Generali", "Assente", 7), 7);
    EXPECT_EQ(IniFile(m_cartella.filePath("manca.ini")).ValoreIntero("Parametri Generali", "NumIni", 0), 0);
}

// A section written again under a name an earlier one has (whatever the
// case) is never read: its keys are listed, each once and as written, with
// the line of its header; a repeated section without keys hides nothing.
TEST_F(Ini, LeSezioniRipetuteNonSiLeggonoESiElencano)
{
    const IniFile ini(scrivi("velmar.ini", iniSuite
                                               + "[connessioni]\r\n; aggiunte dopo\r\nGiornaleSqlite=Rollback\r\n"
                                                 "DriveDB=E:\r\ndrivedb=F:\r\n[Menu]\r\n\r\n[Nuova]\r\nA=1\r\n"
                                                 "[CONNESSIONI]\r\nConnect=ODBC;\r\n"));
    EXPECT_EQ(ini.Valore("Connessioni", "GiornaleSqlite"), std::nullopt);
    EXPECT_EQ(ini.Valore("Connessioni", "DriveDB"), QStringLiteral("D:"));
    const QList<IniFile::SezioneRipetuta> ripetute = ini.SezioniRipetute();
    // The second [Menu] has no keys and [Nuova] is not a repeat, which leaves two entries. ASSERT
    // stops the test here, before the indexing below could run past the end.
    ASSERT_EQ(ripetute.size(), 2);
    EXPECT_EQ(ripetute[0].nome, QStringLiteral("connessioni"));
    EXPECT_EQ(ripetute[0].riga, 17);
    // DriveDB and drivedb are the same key, so one entry remains, in the spelling met first.
    EXPECT_EQ(ripetute[0].chiavi, QStringList({"GiornaleSqlite", "DriveDB"}));
    EXPECT_EQ(ripetute[1].nome, QStringLiteral("CONNESSIONI"));
    EXPECT_EQ(ripetute[1].riga, 26);
    EXPECT_EQ(ripetute[1].chiavi, QStringList({"Connect"}));
    EXPECT_TRUE(IniFile(scrivi("sano.ini", iniSuite)).SezioniRipetute().isEmpty());
}

TEST_F(Ini, ScritturaConservaCommentiEOrdine)
{
    const QString percorso = scrivi("velmar.ini", iniSuite);
    IniFile ini(percorso);
    // Replacing a value keeps the names as the file spells them: the line stays "Connect=", in its
    // old place.
    ini.Scrivi("connessioni", "connect", "ODBC;DSN=Ditta");
    // A new key goes right after the last key of its section, ahead of the closing comment and the
    // blank line.
    ini.Scrivi("Connessioni", "NuovaChiave", "x");
    // An unknown section is appended at the end of the file with its header, and ù must reach the
    // disk as the single byte F9.
    ini.Scrivi("Scarico ddt", "NomeFile", "/home/utente/Perù.Ddt");
    ASSERT_TRUE(ini.Salva());
    const QByteArray atteso =
        "; Configurazione della suite\r\n"
        "[Menu]\r\n"
        "NomeDB = Menu.db \r\n"
        "DriveDB=C:\r\n"
        "\r\n"
        "; Collegamento\r\n"
        "[Connessioni]\r\n"
        "DriveDB=D:\r\n"
        "Connect=ODBC;DSN=Ditta\r\n"
        "Descrizione=\"  Societ\xe0 prova  \"\r\n"
        "NuovaChiave=x\r\n"
        "; fine connessioni\r\n"
        "\r\n"
        "[Parametri Generali]\r\n"
        "NumIni=3 ditte\r\n"
        "Vuoto=\r\n"
        "Lettere=abc\r\n"
        "[Scarico ddt]\r\n"
        "NomeFile=/home/utente/Per\xf9.Ddt\r\n";
    EXPECT_EQ(LeggiFileProva(percorso), atteso);
    EXPECT_EQ(IniFile(percorso).Valore("SCARICO DDT", "nomefile"), QStringLiteral("/home/utente/Perù.Ddt"));
}

TEST_F(Ini, CancellazioneDiChiaveEDiSezione)
{
    const QString percorso = scrivi("velmar.ini", iniSuite);
    IniFile ini(percorso);
    ini.CancellaChiave("CONNESSIONI", "driveDB");
    // A section runs up to the next header, so removing [Menu] also takes the blank line and ";
    // Collegamento" that precede [Connessioni]. The comment above the first header belongs to no
    // section and stays.
    ini.CancellaSezione("menu");
    // Deleting a key or section that does not exist changes nothing and does not make Salva fail.
    ini.CancellaChiave("Assente", "x");
    ini.CancellaSezione("Assente");
    ASSERT_TRUE(ini.Salva());
    const QByteArray atteso =
        "; Configurazione della suite\r\n"
        "[Connessioni]\r\n"
        "Connect=\r\n"
        "Descrizione=\"  Societ\xe0 prova  \"\r\n"
        "; fine connessioni\r\n"
        "\r\n"
        "[Parametri Generali]\r\n"
        "NumIni=3 ditte\r\n"
        "Vuoto=\r\n"
        "Lettere=abc\r\n";
    EXPECT_EQ(LeggiFileProva(percorso), atteso);
}

TEST_F(Ini, UnFileNuovoEUnFileIllegibile)
{
    const QString nuovo = m_cartella.filePath("nuovo.ini");
    IniFile ini(nuovo);
    ini.Scrivi("Base", "DirDB", "/srv/dati");
    ASSERT_TRUE(ini.Salva());
    EXPECT_EQ(LeggiFileProva(nuovo), QByteArray("[Base]\r\nDirDB=/srv/dati\r\n"));

    // Salva does not create missing directories; it reports the failure through its return value.
    IniFile senzaCartella(m_cartella.filePath("manca/nuovo.ini"));
    senzaCartella.Scrivi("Base", "DirDB", "x");
    EXPECT_FALSE(senzaCartella.Salva());

    // Root can read files whatever their permissions, so the unreadable case can only be set up as
    // another user.
    if (geteuid() != 0) {
        const QString chiuso = scrivi("chiuso.ini", iniSuite);
        // The file can be written but not read. Salva must refuse here, or it would replace
        // contents that were never loaded with just the new key.
        QFile::setPermissions(chiuso, QFileDevice::WriteOwner);
        IniFile illeggibile(chiuso);
        EXPECT_FALSE(illeggibile.Leggibile());
        illeggibile.Scrivi("Base", "DirDB", "x");
        EXPECT_FALSE(illeggibile.Salva());
        // Read permission is given back so that the test itself can check the bytes.
        QFile::setPermissions(chiuso, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        EXPECT_EQ(LeggiFileProva(chiuso), iniSuite);
    }
}

TEST_F(Ini, NomiEValoriCheRomperebberoIlFileSonoRifiutati)
{
    const QString percorso = scrivi("velmar.ini", iniSuite);
    IniFile ini(percorso);
    // The first value would start a section of its own through its line breaks, "=" would move the
    // end of the key, and "]" the end of the section name. Ł and ź have no Windows-1252 byte.
    const struct {
        const char* sezione;
        const char* chiave;
        QString valore;
    } casi[] = {
        {"Base", "DirDB", QStringLiteral("x\r\n[Connessioni]\r\nConnect=ODBC;DSN=Altra")},
        {"Base", "Dir=DB", QStringLiteral("x")},
        {"Ba]se", "DirDB", QStringLiteral("x")},
        {"", "DirDB", QStringLiteral("x")},
        {"Base", "", QStringLiteral("x")},
        {"Base", "DirDB", QStringLiteral("Łódź")},
    };
    for (const auto& c : casi) EXPECT_THROW(ini.Scrivi(c.sezione, c.chiave, c.valore), ErroreRuntime) << c.chiave;
    // Saving after the refusals shows that none of them left a partial edit behind, such as an
    // empty [Base].
    ASSERT_TRUE(ini.Salva());
    EXPECT_EQ(LeggiFileProva(percorso), iniSuite);
}

TEST_F(Ini, LetturaDaUnoODaDueFile)
{
    const QString suite = scrivi("velmar.ini", iniSuite);
    const QString ditta = scrivi("ditta1.ini", "[Connessioni]\r\nDriveDB=E:\r\nDescrizione=\r\n");
    QString valore;

    // The result is the length of the value found, 7 for "Menu.db". It is 0 when the default is
    // used, although valore then holds the default text.
    EXPECT_EQ(UtilComuni::LeggiIniFile("Menu", "NomeDB", "x", valore, suite), 7);
    EXPECT_EQ(valore, QStringLiteral("Menu.db"));
    EXPECT_EQ(UtilComuni::LeggiIniFile("Menu", "Manca", "predefinito", valore, suite), 0);
    EXPECT_EQ(valore, QStringLiteral("predefinito"));
    // An empty key also returns 0, but valore is emptied rather than set to the default; only
    // valore tells the two cases apart.
    EXPECT_EQ(UtilComuni::LeggiIniFile("Connessioni", "Connect", "predefinito", valore, suite), 0);
    EXPECT_EQ(valore, QString());
    EXPECT_EQ(UtilComuni::LeggiIniFile("Menu", "NomeDB", "x", valore, m_cartella.filePath("manca.ini")), 0);

    // The company INI decides first, also when it holds the key empty.
    EXPECT_EQ(UtilComuni::LeggiIniLen("Connessioni", "DriveDB", "", valore, suite, ditta), 2);
    EXPECT_EQ(valore, QStringLiteral("E:"));
    EXPECT_EQ(UtilComuni::LeggiIniLen("connessioni", "Descrizione", "x", valore, suite, ditta), 0);
    EXPECT_EQ(valore, QString());
    // With the suite file in both places the quoted value is found, and its inner spaces count: 2
    // + 7 + 1 + 5 + 2 = 17.
    EXPECT_EQ(UtilComuni::LeggiIniLen("connessioni", "Descrizione", "x", valore, suite, suite), 17);
    // The company file has no [Menu], so the suite file answers; an empty company path below has
    // the same effect.
    EXPECT_EQ(UtilComuni::LeggiIniLen("Menu", "DriveDB", "", valore, suite, ditta), 2);
    EXPECT_EQ(valore, QStringLiteral("C:"));
    EXPECT_EQ(UtilComuni::LeggiIniLen("Menu", "DriveDB", "", valore, suite, ""), 2);
    EXPECT_EQ(UtilComuni::LeggiIniLen("Menu", "Manca", "z", valore, suite, ditta), 0);
    EXPECT_EQ(valore, QStringLiteral("z"));
}

}  // namespace
