// A program killed while it writes its presence entry beside a company file,
// for the tests of what it leaves there: it opens the file as the program
// does and is killed (SIGKILL) right after it created the file of its entry's
// first text, before it wrote anything in it (PresenzaUccisaAllaCreazione).
//
//   presenza_processo <company file>
//
// The environment may make it another machine's program, on a network file
// system (ProgrammaFiglio). Should the opening end without the kill, it
// writes "aperta", or "errore <number> <text>", and ends with 1.

#include "platform/data/presenzapropria.h"
#include "platform/util/errore.h"
#include "tests/support/programmafiglio.h"

int main(int argc, char** argv)
{
    ProgrammaFiglio programma(argc, argv);
    if (programma.Argomenti().isEmpty()) return 2;
    const PresenzaUccisaAllaCreazione uccisa;
    try {
        programma.ApriAzienda(programma.Argomento(0));
        ProgrammaFiglio::Scrivi(QStringLiteral("aperta"));
    } catch (const ErroreRuntime& errore) {
        ProgrammaFiglio::ScriviErrore(errore);
    }
    return 1;
}
