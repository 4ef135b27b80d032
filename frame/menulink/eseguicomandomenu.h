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
// "FEInfo"; any other word answers the empty text and does nothing. Two more
// serve a menu that drives the program without a screen: "rispondi" (a text
// or an array of texts: the answers to the next questions) and "premi" (the
// name of a button of the job window opened last, pressed as the user would;
// the answer is empty once it is done, else why it could not be pressed).
void EseguiComandoMenu(const QString& psIdMenu, const QString& psKeySec, const QString& psCom, const QVariant& pvParam,
                       QVariant& pvRitComando);
