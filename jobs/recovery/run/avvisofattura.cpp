/*
 * Shows a notice ending in the run's document number and year, such as "125 2023".
 */
#include "jobs/recovery/run/avvisofattura.h"

#include "jobs/recovery/run/statoripristino.h"

#include <QString>

void AvvisoFattura(const StatoRipristino& stato)
{
    stato.Avviso(QStringLiteral("Controllare lo stato di evasione della fattura riferimento n°")
                 + QString::number(stato.mlNumDoc) + u' ' + QString::number(stato.miAnnoDoc));
}
