#include "engines/docupdate/statostfat.h"

void StatoStFat::AccodaErroreStFat(long numero, const QString& descrizione)
{
    errori.Accoda(numero, descrizione, passo + QStringLiteral(" di StFat"));
}

void StatoStFat::Inizia(const QString& titolo, const QString& testa, const QString& dati, const QString& righe,
                        int ripresa)
{
    errori.Azzera();
    passo = titolo;
    rsTestaFat = testa;
    rsDatiFat = dati;
    rsRigheFat = righe;
    faseRipresaFat = ripresa;
}
