#include "frame/core/contestoazienda.h"

#include "frame/core/globali.h"
#include "platform/data/dbazienda.h"

ContestoAzienda ContestoAzienda::Corrente()
{
    ContestoAzienda contesto{.db = ggDb, .connessione = gsNomeConn, .menu = ggMenuClient};
    if (ggDb && !gsNomeConn.isEmpty()) contesto.dialetto = ggDb->DialettoConn(gsNomeConn);
    return contesto;
}
