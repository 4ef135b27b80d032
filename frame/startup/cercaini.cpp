/*
 * Tries the possible paths from the most explicit to the most general and returns the first that
 * exists. A path that is given but missing is passed over without a message, and the search goes
 * on.
 */
#include "frame/startup/cercaini.h"

#include "platform/util/utilcomuni.h"

#include <QDir>
#include <QStringList>

QString CercaIniPrincipale(const QString& opzioneI, const QString& fileInstallazione, const QString& nomeIni,
                           const QString& cartellaProgramma)
{
    const QString opzione = opzioneI.trimmed();
    if (!opzione.isEmpty() && UtilComuni::EsisteFile(opzione)) return opzione;
    QString principale;
    UtilComuni::LeggiIniFile(QStringLiteral("Setup"), QStringLiteral("IniPrincipale"), QString(), principale,
                             fileInstallazione);
    if (!principale.isEmpty() && UtilComuni::EsisteFile(principale)) return principale;
    // The order decides which copy wins: with the same name in the system and program folders, the
    // system one is returned.
    const QStringList candidati = {
        UtilComuni::CartellaSistema() + QLatin1Char('/') + nomeIni,
        cartellaProgramma + QStringLiteral("/main/") + nomeIni,
        QDir::currentPath() + QLatin1Char('/') + nomeIni,
        cartellaProgramma + QLatin1Char('/') + nomeIni,
    };
    for (const QString& c : candidati)
        if (UtilComuni::EsisteFile(c)) return c;
    return QString();
}
