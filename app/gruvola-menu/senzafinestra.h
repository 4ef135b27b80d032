#pragma once

#include "app/gruvola-menu/azioni.h"

class MenuSostitutivo;

// Runs the steps of the command line one after the other, printing what
// happens; the commands go to the program of the last launch. Returns the
// process exit code: 0 when every step succeeded.
int EseguiSenzaFinestra(MenuSostitutivo& menu, const QList<Azione>& azioni);
