/*
 * Echoes each text before answering; m_risposta, fixed at construction, answers each system box
 * whatever buttons it offers.
 */
#include "tests/support/messaggiconsole.h"

#include <cstdio>

int MessaggiConsole::MostraMsgCom(const RichiestaMsgCom& richiesta)
{
    std::fprintf(stderr, "%s\n", qPrintable(richiesta.psLabel));
    return 1;
}

int MessaggiConsole::MostraMsgBox(const QString& testo, int, int, const QString&)
{
    std::fprintf(stderr, "%s\n", qPrintable(testo));
    return m_risposta;
}
