/*
 * Prints each text in the local 8-bit encoding, then returns a constant, whatever buttons or icon
 * were asked for.
 */
#include "tests/support/messaggiconfermati.h"

#include <cstdio>

int MessaggiConfermati::MostraMsgCom(const RichiestaMsgCom& richiesta)
{
    std::fprintf(stderr, "%s\n", qPrintable(richiesta.psLabel));
    return 1;
}

int MessaggiConfermati::MostraMsgBox(const QString& testo, int, int, const QString&)
{
    std::fprintf(stderr, "%s\n", qPrintable(testo));
    return RispOk;
}
