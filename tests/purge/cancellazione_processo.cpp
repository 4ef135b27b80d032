// The invoice purge as a process of its own, for the tests that kill it
// halfway: it purges every invoice of the year given, confirming what the
// run asks, on the company given (a SQLite file, or an ODBC connect string).
//
//   cancellazione_processo <company> <year>
//
// Writes "avvio" when the run starts and "fine" when it has completed.

#include "jobs/purge/run/cancfat.h"
#include "tests/support/programmafiglio.h"

int main(int argc, char** argv)
{
    ProgrammaFiglio programma(argc, argv);
    if (programma.Argomenti().size() < 2) return 2;
    programma.ApriAzienda(programma.Argomento(0));
    CancFat::Selezione selezione;
    selezione.txt = {{110, programma.Argomento(1)}};
    selezione.optCanc = 0;
    ProgrammaFiglio::Scrivi(QStringLiteral("avvio"));
    const bool terminata = CancFat(programma.Contesto()).Esegui(selezione) == EsitoCancellazione::Terminata;
    if (terminata) ProgrammaFiglio::Scrivi(QStringLiteral("fine"));
    return terminata ? 0 : 1;
}
