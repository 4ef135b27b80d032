/*
 * Converts document amounts to euro and euro to lire, and gives the dollar rate of a month.
 */
#include "tools/demogen/documento.h"

#include "tools/demogen/importi.h"

Currency ValoreEuro(const Documento& doc, Currency valore)
{
    return doc.cambio == 1 ? valore : InEuro(valore, doc.cambio, 2);
}

Currency ValoreLire(Currency euro)
{
    return Percentuale(euro, LirePerEuro * 100, 0);
}

// The rate repeats every six months: 1.0750 in June and December, 1.0875 in May and November.
double CambioDollaro(int mese)
{
    return 1.0750 + 0.0025 * (mese % 6);
}
