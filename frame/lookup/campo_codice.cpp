/*
 * Ties a dialog's code field to the lookup window on a function key and to the decode when the
 * field is left.
 */
#include "frame/lookup/campo_codice.h"

#include "frame/lookup/confronti.h"
#include "frame/lookup/decod_articolo.h"
#include "frame/lookup/decodifica.h"
#include "frame/lookup/filtro_inattivi.h"

QVariant CampoCodice::TastoRilasciato(int& codiceTasto, int shift) const
{
    if (shift != 0 || codiceTasto < TastoF2 || codiceTasto > ultimoTasto) return QVariant();
    int scelta = 0;
    // The inactive filter is added here because this path bypasses DecodArticolo, which Lasciato
    // relies on to add it.
    return Decodifica(identificativo, codice, descrizione, codiceTasto, QVariant(), scelta, QString(), 0,
                      LookupArticoli(identificativo) && NoDecInattivi() ? ConFiltroInattivi(filtro) : filtro);
}

QVariant CampoCodice::Lasciato(bool soloDecodifica) const
{
    // Any non-zero value means decode only; the last 0 lets pending events run before an automatic
    // lookup.
    return DecodArticolo(identificativo, codice, descrizione, QVariant(), 0, 0, QString(), QVariant(), filtro,
                         soloDecodifica ? -1 : 0, 0);
}
