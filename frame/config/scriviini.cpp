/*
 * Changes one key or section of an INI file and answers whether it succeeded. The target file is
 * settled first, by looking for the file that already holds the key; then an IniFile on it is
 * changed and saved. A failed search, a failed save and an ErroreRuntime raised during the change
 * all end in false.
 */
#include "frame/config/configurazione.h"
#include "frame/core/globali.h"
#include "frame/messages/servizio_messaggi.h"
#include "platform/util/errore.h"
#include "platform/util/inifile.h"
#include "platform/util/utilcomuni.h"

#include <QCoreApplication>

namespace {

// The company INI counts only when it is named and is not the suite INI under a different case;
// otherwise the second search would repeat the first.
bool esisteIniDitta()
{
    return !gsIniFile2.trimmed().isEmpty() && gsIniFile2.compare(gsIniFile, Qt::CaseInsensitive) != 0;
}

bool contieneChiave(const QString& sezione, const QString& chiave, const QString& file)
{
    QString valore;
    // The default is empty, so a length above zero means that this file gave a value; a key with
    // an empty value counts as not held.
    return UtilComuni::LeggiIniFile(sezione, chiave, QString(), valore, file) > 0;
}

void mostra(bool mostraMessaggi, const QString& testo)
{
    if (mostraMessaggi) Messaggi().MostraMsgBox(testo, MbOk, IconaNessuna, QCoreApplication::applicationName());
}

}  // namespace

bool ScriviIni(const QString& sezione, const QString& chiave, const QString& valore, bool mostraMessaggi, bool crea,
               int selettoreIni, bool cancellaSezione, bool cancellaChiave, const QString& fileIni)
{
    // Shared by the three failure exits; the ending each one adds tells which step failed.
    const QString fallimento = QStringLiteral("Aggiornamento del valore : ") + valore + QStringLiteral("\r\n")
                               + QStringLiteral("nella sezione : ") + sezione + QStringLiteral("\r\n")
                               + QStringLiteral("parametro : ") + chiave + QStringLiteral("\r\n")
                               + QStringLiteral("NON RIUSCITO.") + QStringLiteral("\r\n");
    QString file = fileIni;
    // A file given by the caller skips the search, so `crea` and `selettoreIni` have no effect
    // then.
    if (file.isEmpty()) {
        if (contieneChiave(sezione, chiave, gsIniFile)) {
            file = gsIniFile;
        } else if (esisteIniDitta() && contieneChiave(sezione, chiave, gsIniFile2)) {
            file = gsIniFile2;
        } else if (!crea) {
            mostra(mostraMessaggi, fallimento + QStringLiteral("durante la ricerca"));
            return false;
        } else {
            file = (esisteIniDitta() && selettoreIni >= 2) ? gsIniFile2 : gsIniFile;
        }
    }
    try {
        IniFile ini(UtilComuni::PercorsoLocale(file));
        // Deleting the section wins when both deletion flags are set; `valore` is written only
        // when neither is.
        if (cancellaSezione)
            ini.CancellaSezione(sezione);
        else if (cancellaChiave)
            ini.CancellaChiave(sezione, chiave);
        else
            ini.Scrivi(sezione, chiave, valore);
        if (ini.Salva()) return true;
        mostra(mostraMessaggi, fallimento + QStringLiteral("durante l' aggiornamento(1)"));
        return false;
    } catch (const ErroreRuntime&) {
        mostra(mostraMessaggi, fallimento + QStringLiteral("durante l' aggiornamento(2)"));
        return false;
    }
}
