#include "platform/data/motivosenzavoce.h"

#include "platform/data/presenzapropria.h"

#include <QDir>

QString MotivoSenzaVoce(const QString& file)
{
    return QStringLiteral(
               "non può scrivere nella cartella '%1', dove ogni programma che modifica l'azienda "
               "lascia la propria presenza perché gli altri lo vedano: serve il permesso di scrittura su quella "
               "cartella per ogni utente dell'azienda")
        .arg(QDir::toNativeSeparators(PresenzaPropria::Cartella(file)));
}
