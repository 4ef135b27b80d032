/*
 * Runs the generator executable in a temporary folder and judges it from outside, by exit code,
 * full output and the names left in the folder. Both tests go through Genera, which fixes the
 * document count, so each case states just its paths and flags.
 */
#include "tests/support/processoprova.h"
#include "tests/support/stampatesti.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The files the demo generator creates, through the program as the demo and
// the set-up of a shared folder run it.

namespace {

constexpr int kAttesa = 120000;

// The arguments must not include --documenti, which is appended here with a small count.
EsitoProgramma Genera(const QString& cartella, const QStringList& argomenti)
{
    return EseguiProgramma(QStringLiteral(CARDELLO_DEMOGEN), argomenti + QStringList{"--documenti", "10"}, cartella,
                           kAttesa);
}

// Hidden and system entries are listed too, so a leftover file of that kind also shows as a
// difference.
QStringList Contenuto(const QDir& dir)
{
    return dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// A file that cannot be created is refused in Italian, naming it, before
// anything is written: the company file is not made when the menu file is the
// one refused.
TEST(FileNuovoDemo, UnFileCheNonSiCreaLoDiceInItalianoENonScriveNulla)
{
    const QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    const QDir dir(cartella.path());
    QFile unFile(dir.filePath(QStringLiteral("unfile")));
    ASSERT_TRUE(unFile.open(QIODevice::WriteOnly));
    unFile.close();
    ASSERT_TRUE(dir.mkdir(QStringLiteral("cartella.db")));
    // Taken after the two obstacles are in place, the file "unfile" and the folder "cartella.db",
    // so each case must leave exactly these entries.
    const QStringList prima = Contenuto(dir);
    const QString azienda = dir.filePath(QStringLiteral("azienda.db"));
    const QString manca = dir.filePath(QStringLiteral("manca"));

    // The expected messages are built at run time because they quote paths inside the temporary
    // folder. The last case passes --sovrascrivi to show that permission to overwrite does not
    // extend to a folder.
    const struct {
        const char* nome;
        QStringList argomenti;
        QString errore;
    } casi[] = {
        {"CartellaCheNonEsiste",
         {"--azienda", manca + "/azienda.db"},
         "La cartella " + manca + " non esiste: impossibile creare il file dell'azienda " + manca + "/azienda.db"},
        {"CartellaDelMenuCheNonEsiste",
         {"--azienda", azienda, "--menu", manca + "/menu.db"},
         "La cartella " + manca + " non esiste: impossibile creare il file del menu " + manca + "/menu.db"},
        {"UnFileAlPostoDellaCartella",
         {"--azienda", unFile.fileName() + "/azienda.db"},
         unFile.fileName() + " non è una cartella: impossibile creare il file dell'azienda " + unFile.fileName()
             + "/azienda.db"},
        {"UnaCartellaAlPostoDelFile",
         {"--azienda", dir.filePath(QStringLiteral("cartella.db")), "--sovrascrivi"},
         "Impossibile creare il file dell'azienda " + dir.filePath(QStringLiteral("cartella.db")) + ": è una cartella"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const EsitoProgramma e = Genera(cartella.path(), caso.argomenti);
        EXPECT_EQ(e.codice, 1);
        // The whole output is compared, so the program may print nothing besides the error line.
        EXPECT_EQ(e.uscita, "Errore: " + caso.errore + u'\n');
        EXPECT_EQ(Contenuto(dir), prima);
    }
}

// An existing file is replaced only when the user asks for it.
TEST(FileNuovoDemo, UnFileEsistenteSiSostituisceSoloARichiesta)
{
    const QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    // The apostrophe, spaces and accented letter must survive the command line, the file creation
    // and the message.
    const QString azienda = cartella.filePath(QStringLiteral("l'azienda è qui.db"));
    const QString menu = cartella.filePath(QStringLiteral("menu.db"));
    const QStringList argomenti{"--azienda", azienda, "--menu", menu};

    // The first run has to succeed, as the refusal below depends on the files it leaves behind.
    EsitoProgramma e = Genera(cartella.path(), argomenti);
    ASSERT_EQ(e.codice, 0) << e.uscita.toStdString();
    e = Genera(cartella.path(), argomenti);
    EXPECT_EQ(e.codice, 1);
    // Both files exist by now, yet the message names the company file alone.
    EXPECT_EQ(e.uscita, "Errore: Il file " + azienda + " esiste già: usare --sovrascrivi per sostituirlo\n");
    e = Genera(cartella.path(), argomenti + QStringList{"--sovrascrivi"});
    EXPECT_EQ(e.codice, 0) << e.uscita.toStdString();
    EXPECT_TRUE(e.uscita.contains(QStringLiteral("Azienda dimostrativa creata"))) << e.uscita.toStdString();
}

}  // namespace
