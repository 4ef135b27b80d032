/*
 * Builds the warning about INI sections that no read reaches. Each named file is resolved to a
 * local path and, unless already seen, asked for its repeated sections; each of those becomes one
 * line of the result.
 */
#include "frame/config/configurazione.h"
#include "platform/util/inifile.h"
#include "platform/util/utilcomuni.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// The file's own name, the same for two names of one file.
QString Identita(const QString& file)
{
    // Qt gives an empty canonical path for a file that does not exist, so without the absolute
    // path two different missing files would look like one.
    const QFileInfo info(file);
    return info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
}

QString Avviso(const QString& file, const IniFile::SezioneRipetuta& sezione)
{
    const QString chiavi = sezione.chiavi.join(QStringLiteral(", "));
    const bool una = sezione.chiavi.size() == 1;
    // One arg call fills all five markers in a single pass, so a "%1" inside a file name or a key
    // is not taken for a marker.
    return QStringLiteral(
               "Il file di inizializzazione '%1' ha la sezione [%2] scritta di nuovo alla riga %3: %4, né da questo "
               "programma né dagli altri programmi della suite, perché vale solo la prima sezione [%2]. %5 nella "
               "prima sezione [%2] e togliere la sezione ripetuta.")
        .arg(QDir::toNativeSeparators(file), sezione.nome, QString::number(sezione.riga),
             una ? QStringLiteral("la chiave %1 non viene letta").arg(chiavi)
                 : QStringLiteral("le chiavi %1 non vengono lette").arg(chiavi),
             una ? QStringLiteral("Spostarla") : QStringLiteral("Spostarle"));
}

}  // namespace

QString AvvisoSezioniRipetute(const QStringList& fileIni)
{
    QStringList letti;
    QStringList avvisi;
    for (const QString& nome : fileIni) {
        if (nome.trimmed().isEmpty()) continue;
        const QString file = UtilComuni::PercorsoLocale(nome);
        const QString identita = Identita(file);
        if (letti.contains(identita)) continue;
        letti << identita;
        for (const IniFile::SezioneRipetuta& sezione : IniFile(file).SezioniRipetute()) avvisi << Avviso(file, sezione);
    }
    return avvisi.join(u'\n');
}
