// The DDT import as a process of its own on a SQLite company file, for the
// test that kills it: the exchange file named as the company file followed by
// ".Ddt", its DDTs keeping the file's state.
//
//   caricamento_processo <company file> [<phase> <number> [ferma]]
//
// Writes "avvio" when it starts and "fine" when the file was loaded to its
// end. With a phase ("0", "B" or "8") and a DDT number it writes "pausa" once
// that DDT's lock row has held the phase, committed (the DDT is one
// transaction: its phases are heard after its commit) and waits: the test
// kills it there. With "ferma" after them it goes on instead, and holds
// itself before its next commit that writes (FermaAllaConferma): inside the
// next DDT's transaction.

#include "jobs/ddtexchange/run/caricamentoddt.h"
#include "platform/progress/avanzamento.h"
#include "tests/support/giornaleprova.h"
#include "tests/support/programmafiglio.h"

#include <QThread>

int main(int argc, char** argv)
{
    ProgrammaFiglio programma(argc, argv);
    const QString file = programma.Argomento(0);
    if (file.isEmpty()) return 2;
    const QString fase = programma.Argomento(1);
    const long numero = programma.Argomento(2).toLong();
    const bool ferma = programma.Argomento(3) == QLatin1String("ferma");
    programma.ApriAzienda(file);
    AvanzamentoNullo avanzamento;
    CaricamentoDdt run(programma.Contesto(), avanzamento);
    run.stato = [] { return StatoCaricamento::LettoDaFile; };
    programma.AllaFase([&](const QString& tipo, int, long n, const QString& scritta) {
        if (tipo != QLatin1String("D") || n != numero || scritta != fase) return;
        if (ferma) {
            FermaAllaConferma(1);
            return;
        }
        ProgrammaFiglio::Scrivi(QStringLiteral("pausa"));
        QThread::sleep(120);
    });
    ProgrammaFiglio::Scrivi(QStringLiteral("avvio"));
    const bool caricato = run.Elabora(file + QStringLiteral(".Ddt"));
    if (caricato) ProgrammaFiglio::Scrivi(QStringLiteral("fine"));
    return caricato ? 0 : 1;
}
