/*
 * Queues an error under whatever step `passo` holds at that moment.
 */
#include "engines/docupdate/statostfat.h"

void StatoStFat::AccodaErroreStFat(long numero, const QString& descrizione)
{
    errori.Accoda(numero, descrizione, passo + QStringLiteral(" di StFat"));
}
