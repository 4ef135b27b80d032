/*
 * Turns the command line into an OpzioniDemo and holds the usage text. Parsing goes from left to
 * right and stops at the first mistake, returning its message; the mandatory options are checked
 * only once all arguments are read.
 */
#include "tools/demogen/opzioni.h"

// The limits and defaults quoted here are written out by hand and must be kept in step with the
// checks in LeggiOpzioni.
QString UsoDemo()
{
    return QStringLiteral(
        "Uso: cardello-demogen --azienda <file.db | ODBC;...> [--menu <menu.db>] --documenti N\n"
        "                      [--seme S] [--anno A] [--anni K] [--sovrascrivi]\n"
        "Crea un'azienda dimostrativa con N documenti (da 1 a 100000) tra DDT e fatture,\n"
        "ripartiti sugli ultimi K anni (da 1 a 10, predefinito 3) fino all'anno A (predefinito l'anno corrente).\n"
        "I lavori interrotti (righe di blocco) riguardano solo documenti dell'anno A.\n"
        "Lo stesso seme dà sempre gli stessi dati.\n"
        "--sovrascrivi sostituisce i file di database già esistenti; --help mostra questo testo.");
}

// On an error the options read so far stay in `opzioni`, so the caller must not use it unless the
// returned text is empty. An option given twice keeps its last value.
QString LeggiOpzioni(const QStringList& argomenti, OpzioniDemo& opzioni)
{
    // Needed because documenti already holds a default of 100, which cannot tell a missing option
    // from a given one.
    bool documentiDati = false;
    // Replaces the default of 1 in the structure, which still holds for code that fills the
    // options itself.
    opzioni.anni = 3;
    for (qsizetype i = 0; i < argomenti.size(); ++i) {
        const QString& nome = argomenti[i];
        if (nome == QLatin1String("--sovrascrivi")) {
            opzioni.sovrascrivi = true;
            continue;
        }
        // Names are checked before the value is fetched, so an unknown last argument is reported
        // as unknown and not as lacking a value.
        const bool conValore = nome == QLatin1String("--azienda") || nome == QLatin1String("--menu")
                               || nome == QLatin1String("--documenti") || nome == QLatin1String("--seme")
                               || nome == QLatin1String("--anno") || nome == QLatin1String("--anni");
        if (!conValore) return QStringLiteral("Opzione sconosciuta: %1").arg(nome);
        if (i + 1 >= argomenti.size()) return QStringLiteral("Manca il valore dell'opzione %1").arg(nome);
        // Moves the index past the value, so the loop does not read it as an option name.
        const QString valore = argomenti[++i];
        bool ok = true;
        if (nome == QLatin1String("--azienda")) {
            opzioni.azienda = valore;
        } else if (nome == QLatin1String("--menu")) {
            opzioni.menu = valore;
        } else if (nome == QLatin1String("--documenti")) {
            opzioni.documenti = valore.toInt(&ok);
            if (!ok || opzioni.documenti < 1 || opzioni.documenti > 100000) {
                return QStringLiteral("Il numero di documenti deve essere compreso tra 1 e 100000: %1").arg(valore);
            }
            documentiDati = true;
        } else if (nome == QLatin1String("--anni")) {
            opzioni.anni = valore.toInt(&ok);
            if (!ok || opzioni.anni < 1 || opzioni.anni > 10) {
                return QStringLiteral("Il numero di anni deve essere compreso tra 1 e 10: %1").arg(valore);
            }
        } else if (nome == QLatin1String("--seme")) {
            opzioni.seme = valore.toULongLong(&ok);
            if (!ok) return QStringLiteral("Il seme deve essere un numero intero non negativo: %1").arg(valore);
        } else {
            // Only --anno can get here, as conValore let no other name through. A new option with
            // a value needs its own branch above, or it would be read as the year. Without --anno
            // the year stays 0.
            opzioni.anno = valore.toInt(&ok);
            if (!ok || opzioni.anno < 1990 || opzioni.anno > 2099) {
                return QStringLiteral("L'anno deve essere compreso tra 1990 e 2099: %1").arg(valore);
            }
        }
    }
    // Also catches an empty text given as the value of --azienda.
    if (opzioni.azienda.isEmpty()) return QStringLiteral("Indicare il database dell'azienda con --azienda");
    if (!documentiDati) return QStringLiteral("Indicare il numero di documenti con --documenti");
    return QString();
}
