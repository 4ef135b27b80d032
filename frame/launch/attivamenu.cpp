/*
 * Asks the menu client to bring the menu forward; a missing client is thrown as an ErroreRuntime,
 * so it ends in the same message as a failed call.
 */
#include "frame/launch/attivamenu.h"

#include "frame/core/globali.h"
#include "frame/messages/msgcom.h"
#include "platform/menu/menuclient.h"
#include "platform/util/errore.h"

void AttivaMenu()
{
    try {
        if (!ggMenuClient) throw ErroreRuntime(5, QStringLiteral("Menu non collegato"));
        ggMenuClient->AttivaMenu(QStringLiteral("Tutti"));
    } catch (const ErroreRuntime&) {
        MsgBox(QStringLiteral("Il menu non è più disponibile"));
    }
}

void RichiamaMenu()
{
    AttivaMenu();
}
