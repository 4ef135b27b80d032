#include "frame/startup/caricatraduzioniqt.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QLibraryInfo>
#include <gtest/gtest.h>

namespace {

// The file chooser's column headers come from Qt's own translations: Italian
// where the machine has them, Qt's English otherwise, and the program goes on
// either way.
TEST(TraduzioniQt, IlSelettoreDeiFileHaLeIntestazioniInItalianoSeInstallate)
{
    const bool installate =
        QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_it.qm"));
    EXPECT_EQ(CaricaTraduzioniQt(), installate);
    QFileSystemModel modello;
    EXPECT_EQ(modello.headerData(0, Qt::Horizontal).toString(),
              installate ? QStringLiteral("Nome") : QStringLiteral("Name"));
    EXPECT_EQ(modello.headerData(1, Qt::Horizontal).toString(),
              installate ? QStringLiteral("Dimensione") : QStringLiteral("Size"));
}

}  // namespace
