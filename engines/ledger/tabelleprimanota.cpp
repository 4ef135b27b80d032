/*
 * Turns a journal family code into its matching trio of table names, so that header, rows and VAT
 * rows come from the same family.
 */
#include "engines/ledger/tabelleprimanota.h"

#include "engines/ledger/anagrafichecontabili.h"

TabellePrimaNota TabellePrimaNota::DiTipo(const QString& tipo)
{
    if (StessoCodice(tipo, "N"))
        return {QStringLiteral("MovPnTes"), QStringLiteral("MovPnDett"), QStringLiteral("MovPnIva")};
    if (StessoCodice(tipo, "F"))
        return {QStringLiteral("MovPnTesFitt"), QStringLiteral("MovPnDettFitt"), QStringLiteral("MovPnIvaFitt")};
    if (StessoCodice(tipo, "A"))
        return {QStringLiteral("MovPnTesFatt"), QStringLiteral("MovPnDettFatt"), QStringLiteral("MovPnIvaFatt")};
    // The empty header name makes Valide() false.
    return {};
}
