#pragma once

#include <QString>
#include <QVariant>

// The last launch keys that the lookup decoder reported; the menu reads them
// back with "keyprgprim" and "keyprgsec".
inline QString gsLanciaKeyPrim;
inline QString gsLanciaKeySec;

// The command interpreter: carries out a command of the menu (compared
// without regard to case) and leaves its answer in pvRitComando: "fine",
// "esiste", "ritornoa", "attiva", "preppassaa", "passaa", "keyprgprim",
// "keyprgsec", "paramprgclie", "comandoprgclie", "FEInvio", "FEAttesa",
// "FEInfo"; any other word answers the empty text and does nothing.
void EseguiComandoMenu(const QString& psIdMenu, const QString& psKeySec, const QString& psCom,
                       const QVariant& pvParam, QVariant& pvRitComando);
