/*
 * Reads single INI values for callers that want a text and its length. Every lookup builds a new
 * IniFile, so it sees the file as it is on disk at that moment.
 */
#include "platform/util/inifile.h"
#include "platform/util/utilcomuni.h"

#include <QFileInfo>

namespace {

std::optional<QString> leggi(const QString& sezione, const QString& chiave, const QString& file)
{
    if (file.trimmed().isEmpty()) return std::nullopt;
    return IniFile(UtilComuni::PercorsoLocale(file)).Valore(sezione, chiave);
}

bool stessoFile(const QString& a, const QString& b)
{
    const QFileInfo fa(UtilComuni::PercorsoLocale(a));
    const QFileInfo fb(UtilComuni::PercorsoLocale(b));
    // Canonical paths see through symbolic links, but are empty for missing files, hence the
    // existence checks.
    return fa.absoluteFilePath() == fb.absoluteFilePath()
           || (fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath());
}

// Returns the length of the value found, and 0 when `valore` received the default.
long risultato(const std::optional<QString>& trovato, const QString& predefinito, QString& valore)
{
    valore = trovato.value_or(predefinito);
    return trovato ? static_cast<long>(trovato->size()) : 0;
}

}  // namespace

long UtilComuni::LeggiIniFile(const QString& sezione, const QString& chiave, const QString& predefinito,
                              QString& valore, const QString& file)
{
    return risultato(leggi(sezione, chiave, file), predefinito, valore);
}

long UtilComuni::LeggiIniLen(const QString& sezione, const QString& chiave, const QString& predefinito, QString& valore,
                             const QString& file1, const QString& file2)
{
    // The second file takes precedence; the first is read when the second lacks the key, is blank
    // or is the same file.
    if (!file2.trimmed().isEmpty() && !stessoFile(file1, file2)) {
        if (const auto trovato = leggi(sezione, chiave, file2)) return risultato(trovato, predefinito, valore);
    }
    return risultato(leggi(sezione, chiave, file1), predefinito, valore);
}
