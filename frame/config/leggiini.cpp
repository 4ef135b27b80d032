/*
 * Reads INI settings through the two global file names, and builds a path from two such reads.
 */
#include "frame/config/configurazione.h"
#include "frame/core/globali.h"
#include "platform/util/utilcomuni.h"

int LeggiIni(const QString& sezione, const QString& chiave, const QString& predefinito, QString& valore)
{
    return static_cast<int>(UtilComuni::LeggiIniLen(sezione, chiave, predefinito, valore, gsIniFile, gsIniFile2));
}

QString LeggiPercorso(const QString& file, const QString& sezioneDrive, const QString& chiaveDrive,
                      const QString& sezioneCartella, const QString& chiaveCartella)
{
    QString drive;
    QString cartella;
    // The returned lengths are not needed: with an empty default, a missing key simply gives
    // UnisciPercorso an empty part.
    LeggiIni(sezioneDrive, chiaveDrive, QString(), drive);
    LeggiIni(sezioneCartella, chiaveCartella, QString(), cartella);
    return UtilComuni::UnisciPercorso(file, drive, cartella);
}
