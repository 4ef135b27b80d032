#include "frame/files/fileuscita.h"
#include "platform/util/errore.h"
#include "tests/support/fileprova.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(FileUscita, SostituisceOAccodaSoloAllaRinomina)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Mov1.txt"));
    ScriviFileProva(target, "vecchio\r\n");
    for (const bool accoda : {false, true}) {
        ScriviFileProva(target, "vecchio\r\n");
        FileUscita f(target, accoda);
        f.Scrivi("nuovo\r\n");
        f.Completa();
        EXPECT_EQ(LeggiFileProva(target), QByteArray("vecchio\r\n"));
        f.Rinomina();
        EXPECT_EQ(LeggiFileProva(target), accoda ? QByteArray("vecchio\r\nnuovo\r\n") : QByteArray("nuovo\r\n"));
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
    const QFile::Permissions propri = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup;
    ASSERT_TRUE(QFile::setPermissions(sostituito, propri));
    const QFile::Permissions proprietario = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                            | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                                            | QFile::ExeOther;
    for (const bool accoda : {false, true}) {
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

TEST(FileUscita, CartellaMancante)
{
    QTemporaryDir dir;
    try {
        FileUscita f(dir.filePath(QStringLiteral("manca/Mov1.txt")), false);
        ADD_FAILURE();
    } catch (const ErroreRuntime& e) {
        EXPECT_TRUE(e.descrizione().startsWith(QStringLiteral("La cartella del file non esiste: ")))
            << qPrintable(e.descrizione());
    }
}

}  // namespace
