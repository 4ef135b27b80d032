/*
 * Trims the typed agent code and pads it with leading zeros for file extensions.
 */
#include "jobs/exports/vansales/run/selezionetentatavendita.h"

namespace CodiceAgente {

QString Normalizzato(const QString& testo)
{
    return testo.trimmed();
}

QString Estensione(const QString& codice)
{
    return codice.rightJustified(Lunghezza, u'0');
}

}  // namespace CodiceAgente
