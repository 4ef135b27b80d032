// The price recalculation as a process of its own, for the test that kills it
// halfway: it recalculates every unprinted DDT and invoice of the SQLite
// company file given, with the parameters of the generated company.
//
//   ricalcolo_processo <company file>
//
// Writes "avvio" when the run starts and "fine" when it has completed.

#include "bench/repricing/aziendaricalcolo.h"
#include "jobs/repricing/run/ricalcoloprezzi.h"
#include "platform/progress/avanzamento.h"
#include "tests/support/programmafiglio.h"

int main(int argc, char** argv)
{
    ProgrammaFiglio programma(argc, argv);
    if (programma.Argomenti().isEmpty()) return 2;
    programma.ApriAzienda(programma.Argomento(0));
    programma.Parametro(QStringLiteral("Mag.ListinoPrincipale"),
                        QLatin1String(ParametriAziendaRicalcolo::ListinoPrincipale));
    programma.Parametro(QStringLiteral("Mag.GesTaglie"), QLatin1String(ParametriAziendaRicalcolo::GesTaglie));
    SelezioneRicalcolo selezione;
    selezione.ddt = true;
    selezione.fatture = true;
    ProgrammaFiglio::Scrivi(QStringLiteral("avvio"));
    AvanzamentoNullo avanzamento;
    const bool terminata =
        RicalcoloPrezzi(programma.Contesto()).Esegui(selezione, avanzamento) == RicalcoloPrezzi::Esito::Terminata;
    if (terminata) ProgrammaFiglio::Scrivi(QStringLiteral("fine"));
    return terminata ? 0 : 1;
}
