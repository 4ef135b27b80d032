#pragma once

#include <QString>
#include <QVariant>
#include <optional>

class MenuClient;

// The program's settings: the suite INI (gsIniFile) and the company INI
// (gsIniFile2) of frame/core/globali.h, and the personal settings kept in the
// main menu's parameter store.

// The answer of the parameter store for a personal setting it does not hold.
inline const QString MarcatoreParametroMancante = QStringLiteral("§ç~$!^");

// Reads a key from the company INI, else from the suite INI (see
// UtilComuni::LeggiIniLen); the value through `valore` (the default when the
// key is absent). Returns the length of the value found: 0 when nothing was
// found or the value is empty.
int LeggiIni(const QString& sezione, const QString& chiave, const QString& predefinito, QString& valore);

// The notice of the keys that the INI files `fileIni` (the suite INI and the
// company INI, a file named twice read once, an empty name skipped) hold in
// a section written again under a name an earlier section of the same file
// has: no read reaches them, in this program as in the suite's other
// programs, since the first section of a name wins. It names each file, the
// section, the line of its header and the keys, and says to move them into
// the first section; empty when no file has such keys.
QString AvvisoSezioniRipetute(const QStringList& fileIni);

// Writes key = value, or deletes the key or the whole section, in the INI file
// chosen as follows: `fileIni` when given; else the suite INI when it holds
// the key, else the company INI when it holds it; else, with `crea`, the
// company INI when one exists and `selettoreIni` is 2 or more, otherwise the
// suite INI. Never raises: every failure answers false, with a system message
// box only when `mostraMessaggi` is set.
bool ScriviIni(const QString& sezione, const QString& chiave, const QString& valore, bool mostraMessaggi = false,
               bool crea = true, int selettoreIni = 1, bool cancellaSezione = false, bool cancellaChiave = false,
               const QString& fileIni = QString());

// The file name completed with the drive of the first key and the folder of
// the second, both read with LeggiIni (see UtilComuni::UnisciPercorso).
QString LeggiPercorso(const QString& file, const QString& sezioneDrive, const QString& chiaveDrive,
                      const QString& sezioneCartella, const QString& chiaveCartella);

// A personal setting: the store key "Personal." + section + ".§" + key read
// through ggMenuClient. When the store does not hold it and an alternative
// section and key are given, the alternative is read instead. The answer goes
// to `valoreGrezzo` (when given); the result is the default when the setting
// is still missing and a default is given, otherwise the answer itself (the
// marker when missing). Errors of the store reach the caller.
QVariant LeggiParametro(const QString& sezione, const QString& chiave,
                        const std::optional<QVariant>& predefinito = std::nullopt, QVariant* valoreGrezzo = nullptr,
                        const std::optional<QString>& sezioneAlternativa = std::nullopt,
                        const std::optional<QString>& chiaveAlternativa = std::nullopt);
// The same through the menu link `menu` of a company (none: error 91).
QVariant LeggiParametro(MenuClient* menu, const QString& sezione, const QString& chiave,
                        const std::optional<QVariant>& predefinito = std::nullopt, QVariant* valoreGrezzo = nullptr,
                        const std::optional<QString>& sezioneAlternativa = std::nullopt,
                        const std::optional<QString>& chiaveAlternativa = std::nullopt);
