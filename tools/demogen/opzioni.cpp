#include "tools/demogen/opzioni.h"

QString UsoDemo()
{
    return QStringLiteral(
        "Uso: cardello-demogen --azienda <file.db | ODBC;...> [--menu <menu.db>] --documenti N\n"
        "                      [--seme S] [--anno A] [--sovrascrivi]\n"
        "Crea un'azienda dimostrativa con N documenti (da 1 a 100000) tra DDT e fatture.\n"
        "Lo stesso seme dà sempre gli stessi dati; l'anno predefinito è quello corrente.\n"
        "--sovrascrivi sostituisce i file di database già esistenti.");
}

QString LeggiOpzioni(const QStringList& argomenti, OpzioniDemo& opzioni)
{
    bool documentiDati = false;
    for (qsizetype i = 0; i < argomenti.size(); ++i) {
        const QString& nome = argomenti[i];
        if (nome == QLatin1String("--sovrascrivi")) {
            opzioni.sovrascrivi = true;
            continue;
        }
        const bool conValore = nome == QLatin1String("--azienda") || nome == QLatin1String("--menu")
                               || nome == QLatin1String("--documenti") || nome == QLatin1String("--seme")
                               || nome == QLatin1String("--anno");
        if (!conValore) return QStringLiteral("Opzione sconosciuta: %1").arg(nome);
        if (i + 1 >= argomenti.size()) return QStringLiteral("Manca il valore dell'opzione %1").arg(nome);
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
        } else if (nome == QLatin1String("--seme")) {
            opzioni.seme = valore.toULongLong(&ok);
            if (!ok) return QStringLiteral("Il seme deve essere un numero intero non negativo: %1").arg(valore);
        } else {
            opzioni.anno = valore.toInt(&ok);
            if (!ok || opzioni.anno < 1990 || opzioni.anno > 2099) {
                return QStringLiteral("L'anno deve essere compreso tra 1990 e 2099: %1").arg(valore);
            }
        }
    }
    if (opzioni.azienda.isEmpty()) return QStringLiteral("Indicare il database dell'azienda con --azienda");
    if (!documentiDati) return QStringLiteral("Indicare il numero di documenti con --documenti");
    return QString();
}
