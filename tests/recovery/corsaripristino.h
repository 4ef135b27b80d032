#pragma once

#include "frame/core/contestoazienda.h"
#include "jobs/recovery/run/statoripristino.h"

#include <QString>

// One run of a recovery dialog without its window, as a click on "&Esegui"
// makes it: the job of document (tipo, anno, numero) taken from the dialog's
// list, prepared, its step run, the header closed. Returns the step's
// miEsitoPasso; -1 when the list does not hold the job. Errors of the step
// reach the caller.
int EseguiRipristino(const ContestoAzienda& contesto, DialogoRipristino dialogo, const QString& tipo, int anno,
                     long numero);
