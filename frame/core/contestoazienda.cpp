/*
 * Gathers the global database, connection and menu link into one value.
 */
#include "frame/core/contestoazienda.h"

#include "frame/core/globali.h"
#include "platform/data/dbazienda.h"
#include "platform/util/utilcomuni.h"

ContestoAzienda ContestoAzienda::Corrente()
{
    ContestoAzienda contesto{.db = ggDb, .connessione = gsNomeConn, .menu = ggMenuClient};
    // Without a database or a connection name there is no dialect to ask for, so the default
    // stays.
    if (ggDb && !gsNomeConn.isEmpty()) contesto.dialetto = ggDb->DialettoConn(gsNomeConn);
    return contesto;
}

QString ContestoAzienda::Lit(const QVariant& valore, int tipo) const
{
    return UtilComuni::ValoreSql(valore, tipo, dialetto);
}
