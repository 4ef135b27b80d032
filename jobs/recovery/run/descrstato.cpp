#include "jobs/recovery/run/descrstato.h"

#include <initializer_list>
#include <utility>

namespace {

using Voce = std::pair<const char*, const char*>;

QString Cerca(std::initializer_list<Voce> tabella, const QString& stato)
{
    for (const Voce& voce : tabella)
        if (stato.trimmed().compare(QLatin1String(voce.first), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(voce.second);
    return QString();
}

}  // namespace

QString DescrStatoFat(const QString& stato)
{
    return Cerca({{"5", "Lock iniziale della testata per inizio stampa"},
                  {"1", "Inizio della stampa del documento"},
                  {"2", "Inizio della creazione dei dettagli di Appoggio"},
                  {"3", "Inizio dell'aggiornamento dei dettagli "},
                  {"0", "Lock iniziale della testata"},
                  {"4", "Tolgo il flag di stampato nella testata"},
                  {"U", "Creazione testata per duplicazione"},
                  {"7", "Gestione dettagli"},
                  {"D", "Dettagli doc. prov. in Disaggiornamento"},
                  {"8", "Dettagli in Aggiornamento"},
                  {"C", "Movimenti collegati in Aggiornamento"},
                  {"E", "Creazione delle provvigioni agenti"},
                  {"S", "Inizio gestione spese"},
                  {"6", "Disaggiornamento per Cancellazione Testata Doc."},
                  {"9", "Cambio testata per Ricalcolo Prezzi: copio dati in file appoggio"},
                  {"A", "Gestione dettagli dopo Cambio testata per Ricalcolo Prezzi"},
                  {"P", "Gestione dettagli durante duplicazione"},
                  {"B", "Cancellazione dei dettagli prima di aggiornare con quelli nel file di appoggio"}},
                 stato);
}

QString DescrStatoRipFat(const QString& stato)
{
    return Cerca({{"0", "Ripristino: Lock iniziale della testata"},
                  {"C", "Ripristino: Aggiornamento dei movimenti collegati"},
                  {"1", "Ripristino: Inizio della cancellazione mov. di magazzino"},
                  {"G", "Cancellazione delle provvigioni agenti"},
                  {"4", "Ripristino: Aggiornamento testata"}},
                 stato);
}

QString DescrStatoEvaDdt(const QString& stato)
{
    return Cerca({{"5", "Evasione Ddt. Blocco DDT per inizio evasione."},
                  {"0", "Evasione Ddt. Blocco FATTURA per evasione Ddt."}},
                 stato);
}

QString DescrStatoDdt(const QString& stato)
{
    return Cerca({{"5", "Lock  iniziale della testata del DDT"},
                  {"1", "Inizio della stampa del documento"},
                  {"2", "Inizio della creazione dei dettagli di Appoggio"},
                  {"3", "Inizio dell'aggiornamento dei dettagli "},
                  {"0", "Lock  iniziale della testata del DDT"},
                  {"4", "Tolgo il flag di stampato nella testata del Ddt."},
                  {"U", "Creazione testata per duplicazione"},
                  {"7", "Gestione dettagli"},
                  {"D", "Dettagli doc. prov. in Disaggiornamento"},
                  {"8", "Dettagli in Aggiornamento"},
                  {"C", "Movimenti collegati in Aggiornamento"},
                  {"S", "Inizio gestione spese"},
                  {"6", "Disaggiornamento per Cancellazione Testata Doc."},
                  {"9", "Cambio testata per Ricalcolo Prezzi: copio dati in file appoggio"},
                  {"A", "Gestione dettagli dopo Cambio testata per Ricalcolo Prezzi"},
                  {"P", "Gestione dettagli durante duplicazione"},
                  {"B", "Cancellazione dei dettagli prima di aggiornare con quelli nel file di appoggio"}},
                 stato);
}

QString DescrStatoRipDdt(const QString& stato)
{
    return Cerca({{"0", "Ripristino: Lock iniziale della testata del DDT"},
                  {"1", "Ripristino: Inizio della cancellazione mov. di magazzino"},
                  {"4", "Ripristino: Aggiornamento testata DDT"}},
                 stato);
}

QString DescrStatoMov(const QString& stato)
{
    return Cerca({{"0", "Creazione file d'appoggio"},
                  {"1", "Gestione dettagli"},
                  {"2", "Dettagli in Disaggiornamento"},
                  {"3", "Dettagli in Aggiornamento"},
                  {"4", "Cambio testata: Dettagli in disaggiornamento"},
                  {"5", "Cambio testata generico: Dettagli in Aggiornamento"},
                  {"6", "Disaggiornamento per Cancellazione Testata movimenti"},
                  {"7", "Creazione Testata Movimento collegato di trasformazione"},
                  {"C", "Creazione Dettagli Movimento collegato di trasformazione"},
                  {"8", "Cambio testata per Ricalcolo Prezzi: Dettagli in disaggiornamento"},
                  {"9", "Cambio testata per Ricalcolo Prezzi: copio dati in file appoggio"},
                  {"A", "Gestione dettagli dopo Cambio testata per Ricalcolo Prezzi"},
                  {"B", "Cancellazione dei dettagli prima di aggiornare con quelli nel file di appoggio"}},
                 stato);
}
