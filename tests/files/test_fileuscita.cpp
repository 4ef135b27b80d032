/*
 * Checks the output file that collects its content in a temporary file beside the target and
 * replaces the target only when Rinomina is called. The tests cover replacing and appending, the
 * permissions of the result, and the cleanup of temporary files, both its own and those left by a
 * run that was killed. The last ones check the errors raised on construction when the folder is
 * absent or cannot be written. Folder listings include hidden entries because the temporary names
 * begin with a dot.
 */
#include "frame/files/fileuscita.h"
#include "platform/util/errore.h"
#include "tests/support/comealtroutente.h"
#include "tests/support/fileprova.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace {

TEST(FileUscita, SostituisceOAccodaSoloAllaRinomina)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Mov1.txt"));
    ScriviFileProva(target, "vecchio\r\n");
    for (const bool accoda : {false, true}) {
        // The previous pass replaced the content, so the old text is written again before each
        // mode is tried.
        ScriviFileProva(target, "vecchio\r\n");
        FileUscita f(target, accoda);
        f.Scrivi("nuovo\r\n");
        // Completa finishes the writing but must not touch the target; the change is visible only
        // after Rinomina.
        f.Completa();
        EXPECT_EQ(LeggiFileProva(target), QByteArray("vecchio\r\n"));
        f.Rinomina();
        EXPECT_EQ(LeggiFileProva(target), accoda ? QByteArray("vecchio\r\nnuovo\r\n") : QByteArray("nuovo\r\n"));
        // Counts only what was passed to Scrivi: "nuovo" and the line ending are 7 bytes. When
        // appending, the 9 bytes of the old content are not included.
        EXPECT_EQ(f.ByteScritti(), 7);
    }
    // Only the target is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Mov1.txt")});
}

TEST(FileUscita, IlFileNuovoELeggibileDaTuttiQuelloSostituitoTieneISuoiPermessi)
{
    QTemporaryDir dir;
    const QString nuovo = dir.filePath(QStringLiteral("Nuovo.txt"));
    const QString sostituito = dir.filePath(QStringLiteral("Sostituito.txt"));
    ScriviFileProva(sostituito, "vecchio\r\n");
    // Read and write for owner and group, nothing for others. It differs from what a new file
    // gets, so a result that took the default permissions would be noticed.
    const QFile::Permissions propri = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup;
    ASSERT_TRUE(QFile::setPermissions(sostituito, propri));
    // Selects the nine owner, group and other bits. QFile::permissions also returns bits for the
    // current user, which would make a direct comparison fail.
    const QFile::Permissions proprietario = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                            | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                                            | QFile::ExeOther;
    for (const bool accoda : {false, true}) {
        // The first pass created this file; it is removed so that the appending mode also starts
        // without a target.
        QFile::remove(nuovo);
        for (const QString& target : {nuovo, sostituito}) {
            FileUscita f(target, accoda);
            f.Scrivi("nuovo\r\n");
            f.Rinomina();
        }
        EXPECT_EQ(QFile::permissions(nuovo) & proprietario,
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther)
            << accoda;
        EXPECT_EQ(QFile::permissions(sostituito) & proprietario, propri) << accoda;
    }
}

TEST(FileUscita, AbbandonatoLasciaIlVecchioENessunTemporaneo)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Mov1.txt"));
    ScriviFileProva(target, "vecchio\r\n");
    {
        // Goes out of scope without Rinomina, which is how a run gives up: the destructor has to
        // remove the temporary file.
        FileUscita f(target, true);
        f.Scrivi("mezza riga");
    }
    EXPECT_EQ(LeggiFileProva(target), QByteArray("vecchio\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    // Appending to a file that is not there creates it.
    FileUscita nuovo(dir.filePath(QStringLiteral("Nuovo.txt")), true);
    nuovo.Scrivi("x");
    nuovo.Rinomina();
    EXPECT_EQ(LeggiFileProva(dir.filePath(QStringLiteral("Nuovo.txt"))), QByteArray("x"));
}

// A killed run leaves its temporary file beside the target; the next run for
// that target removes the ones older than its start that no run holds, and
// leaves those of other targets and every other file.
TEST(FileUscita, IlTemporaneoDiUnaCorsaUccisaVaViaAllaCorsaSeguente)
{
    QTemporaryDir dir;
    const QDateTime ieri = QDateTime::currentDateTime().addDays(-1);
    // Creates a leftover with a chosen age. The file is opened before its time is set because Qt
    // changes the time only on an open file.
    const auto temporaneo = [&](const QString& nome, const QDateTime& quando) {
        const QString percorso = dir.filePath(nome);
        ScriviFileProva(percorso, "mezzo\r\n");
        QFile file(percorso);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(file.setFileTime(quando, QFileDevice::FileModificationTime));
    };
    // The first two have the shape of a temporary file for Mov1.txt: leading dot, target name, six
    // characters, tmp. The other three each miss one point: another target, seven characters in
    // place of six, no leading dot.
    temporaneo(QStringLiteral(".Mov1.txt.aB3dE9.tmp"), ieri);
    temporaneo(QStringLiteral(".Mov1.txt.Zz0011.tmp"), ieri);
    temporaneo(QStringLiteral(".Mov12.txt.aB3dE9.tmp"), ieri);
    temporaneo(QStringLiteral(".Mov1.txt.appunti.tmp"), ieri);
    temporaneo(QStringLiteral("Mov1.txt.aB3dE9.tmp"), ieri);
    // A run still writing to the same target: its temporary file is old but held.
    std::optional<FileUscita> vivo(std::in_place, dir.filePath(QStringLiteral("Mov1.txt")), false);
    const QStringList nomiVivo =
        QDir(dir.path()).entryList({QStringLiteral(".Mov1.txt.??????.tmp")}, QDir::Files | QDir::Hidden);
    QStringList altri;
    for (const QString& nome : nomiVivo) {
        // Leaves out the two planted names, so that what remains is the name the live run picked
        // for itself.
        if (nome != ".Mov1.txt.aB3dE9.tmp" && nome != ".Mov1.txt.Zz0011.tmp") altri << nome;
    }
    ASSERT_EQ(altri.size(), 1);
    const QString tenuto = altri.first();
    EXPECT_FALSE(QDir(dir.path()).exists(QStringLiteral(".Mov1.txt.aB3dE9.tmp")));
    // Planted again because the live run has just removed it; the next run needs a leftover of its
    // own to clean.
    temporaneo(QStringLiteral(".Mov1.txt.aB3dE9.tmp"), ieri);
    {
        // Makes the live run's file as old as the leftovers. Age alone would now condemn it, so
        // its survival shows that being held is what protects it.
        QFile file(dir.filePath(tenuto));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(ieri, QFileDevice::FileModificationTime));
    }

    FileUscita seguente(dir.filePath(QStringLiteral("Mov1.txt")), false);
    seguente.Scrivi("nuovo\r\n");
    seguente.Rinomina();
    QStringList rimasti = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    // The leftover planted again is gone, and the temporary file of the new run has become
    // Mov1.txt through the rename. The held file and the three that do not match are still there.
    QStringList attesi = {".Mov1.txt.appunti.tmp", ".Mov12.txt.aB3dE9.tmp", tenuto, "Mov1.txt", "Mov1.txt.aB3dE9.tmp"};
    // Both lists are sorted because the order of a directory listing is not what is being checked.
    rimasti.sort();
    attesi.sort();
    EXPECT_EQ(rimasti, attesi);
    // Ending the live run without a rename removes its own temporary file, old or not.
    vivo.reset();
    EXPECT_FALSE(QDir(dir.path()).exists(tenuto));
}

TEST(FileUscita, CartellaMancante)
{
    QTemporaryDir dir;
    try {
        // The error must come from the constructor, before anything is written. Only the start of
        // the message is compared, since the temporary path differs at each run.
        FileUscita f(dir.filePath(QStringLiteral("manca/Mov1.txt")), false);
        ADD_FAILURE();
    } catch (const ErroreRuntime& e) {
        EXPECT_TRUE(e.descrizione().startsWith(QStringLiteral("La cartella del file non esiste: ")))
            << qPrintable(e.descrizione());
    }
}

// A folder that cannot be written is named with the file and the reason,
// under the error number of a file that cannot be written; nothing is left in it.
TEST(FileUscita, CartellaNonScrivibileNominata)
{
    QTemporaryDir dir;
    const QString cartella = dir.filePath(QStringLiteral("Scambio dell'ufficio"));
    ASSERT_TRUE(QDir().mkpath(cartella));
    const QFile::Permissions lettura =
        QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    // QTemporaryDir creates its folder for the owner alone. Another user needs read and search
    // permission on it to reach the folder inside; otherwise the failure would concern the wrong
    // folder.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), lettura | QFile::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(cartella, lettura));
    const QString file = cartella + QStringLiteral("/Mov1.txt");
    {
        // The other identity lasts only for this block, so the checks and the cleanup after it run
        // as the original user. A privileged user would not be stopped by the permission bits.
        ComeAltroUtente utente;
        try {
            FileUscita f(file, false);
            ADD_FAILURE() << "file creato in una cartella in sola lettura";
        } catch (const ErroreRuntime& e) {
            EXPECT_EQ(e.numero(), 75);
            EXPECT_EQ(e.descrizione(), QStringLiteral("Impossibile scrivere il file ") + file
                                           + QStringLiteral(": la cartella ") + cartella
                                           + QStringLiteral(" non può essere scritta (permesso negato). Scegliere "
                                                            "un'altra cartella o chiedere il permesso di scrivere in "
                                                            "questa."));
        }
    }
    // Hidden entries are included, since a leftover temporary file would begin with a dot and
    // otherwise go unseen.
    EXPECT_TRUE(QDir(cartella).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    // Gives the owner write permission back before the temporary folder is deleted at the end of
    // the test.
    QFile::setPermissions(cartella, lettura | QFile::WriteOwner);
}

}  // namespace
