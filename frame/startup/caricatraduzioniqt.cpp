/*
 * Loads Qt's "qtbase" catalogue for Italian from Qt's own translations folder and installs it on
 * the application object, which must already exist.
 */
#include "frame/startup/caricatraduzioniqt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool CaricaTraduzioniQt()
{
    // A child of the application, because an installed translator must outlive this call.
    auto* traduzioni = new QTranslator(QCoreApplication::instance());
    if (!traduzioni->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traduzioni;
        return false;
    }
    return QCoreApplication::installTranslator(traduzioni);
}
