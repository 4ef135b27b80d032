/*
 * Checks how UtilComuni picks options out of a command line, turns Windows paths into system paths
 * and tells files from directories. The option and path functions are tested on plain strings;
 * only the file test touches the disk, in a temporary directory.
 */
#include "platform/util/utilcomuni.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(RigaComando, OpzioniPerLettera)
{
    const QString riga = QStringLiteral("-M menu7 -P \"FATT SEC2\" -F frmCancFat -I /etc/gruvola/velmar.ini");
    const struct {
        const char* lettera;
        const char* atteso;
    } casi[] = {
        {"M", "menu7"}, {"P", "FATT SEC2"}, {"p", "FATT SEC2"}, {"F", "frmCancFat"}, {"I", "/etc/gruvola/velmar.ini"},
        {"H", ""},
    };
    for (const auto& c : casi) EXPECT_EQ(UtilComuni::OpzioneComando(riga, c.lettera), QString(c.atteso)) << c.lettera;

    // A value may follow its letter without a space.
    EXPECT_EQ(UtilComuni::OpzioneComando("-Ffrm1 -Mx", "F"), QStringLiteral("frm1"));
    // The next option is not taken as the value of the one before it.
    EXPECT_EQ(UtilComuni::OpzioneComando("-F -M x", "F"), QString());
    // Text inside quotes is not searched for options, so the -M within the value of -P is passed
    // over.
    EXPECT_EQ(UtilComuni::OpzioneComando("-P \"-M finto\" -M vero", "M"), QStringLiteral("vero"));
    EXPECT_EQ(UtilComuni::OpzioneComando("", "M"), QString());
    // A switch of two letters comes back as the token itself; toUpper only evens out its case.
    EXPECT_EQ(UtilComuni::OpzioneComando("-Hguida.chm /ro", "RO").toUpper(), QStringLiteral("/RO"));
    EXPECT_EQ(UtilComuni::OpzioneComando("-Hguida.chm", "RO"), QString());
    EXPECT_EQ(UtilComuni::OpzioneComando("-R x -O y", "RO"), QString());
}

TEST(Percorsi, PercorsiWindowsDiventanoPercorsiDelSistema)
{
    // Backslashes become slashes and a drive letter becomes the root: C: with Dati gives /Dati,
    // while no drive leaves Dati relative. A drive that is itself a path acts as a prefix, even
    // for a folder starting with a backslash. An absolute file name overrides both other parts,
    // and an empty one yields the folder without a trailing slash.
    const struct {
        const char* file;
        const char* drive;
        const char* cartella;
        const char* atteso;
    } casi[] = {
        {"ditta.db", "C:", "\\Dati\\Ditte\\", "/Dati/Ditte/ditta.db"},
        {"ditta.db", "c:\\", "Dati", "/Dati/ditta.db"},
        {"ditta.db", "", "Dati", "Dati/ditta.db"},
        {"ditta.db", "", "", "ditta.db"},
        {"ditta.db", "/srv/gruvola", "Dati", "/srv/gruvola/Dati/ditta.db"},
        {"ditta.db", "/srv/gruvola", "\\Dati", "/srv/gruvola/Dati/ditta.db"},
        {"ditta.db", "D:", "C:\\Dati", "/Dati/ditta.db"},
        {"/var/lib/ditta.db", "C:", "Dati", "/var/lib/ditta.db"},
        {"C:\\Dati\\ditta.db", "D:", "Altro", "/Dati/ditta.db"},
        {"", "C:", "\\Export\\", "/Export"},
        {"Mov01.txt", "", "/home/utente/export/", "/home/utente/export/Mov01.txt"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(UtilComuni::UnisciPercorso(c.file, c.drive, c.cartella), QString(c.atteso))
            << c.file << " | " << c.drive << " | " << c.cartella;
}

TEST(Percorsi, EsisteFileSoloPerUnFile)
{
    QTemporaryDir cartella;
    const QString nome = cartella.filePath("velmar.ini");
    EXPECT_FALSE(UtilComuni::EsisteFile(nome));
    // Opening for writing creates an empty file, which is enough for EsisteFile; a directory is
    // not.
    QFile f(nome);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(UtilComuni::EsisteFile(nome));
    EXPECT_FALSE(UtilComuni::EsisteFile(cartella.path()));
    EXPECT_FALSE(UtilComuni::EsisteFile(""));
    EXPECT_FALSE(UtilComuni::CartellaSistema().endsWith('/'));
}

}  // namespace
