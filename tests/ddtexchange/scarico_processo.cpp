// The DDT export as a process of its own on a SQLite company file, for the
// test that kills it: every DDT up to 31/12/2100 into the file named as the
// company file followed by ".Ddt".
//
//   scarico_processo <company file> [rinominato | confermato]
//
// Writes "avvio" when it starts and "fine" at the end. With "rinominato" it
// writes that word once the new file is in place and waits before the marks
// are committed; with "confermato" it writes that word after the commit and
// waits before it ends: the test kills it there.

#include "frame/files/esportazione.h"
#include "jobs/ddtexchange/run/scaricoddt.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/errore.h"
#include "tests/support/programmafiglio.h"

#include <QThread>
#include <cstdio>

namespace {

void Segnala(const char* parola, bool attendi)
{
    ProgrammaFiglio::Scrivi(QLatin1String(parola));
    if (attendi) QThread::sleep(120);
}

}  // namespace

int main(int argc, char** argv)
{
    ProgrammaFiglio programma(argc, argv);
    const QString file = programma.Argomento(0);
    if (file.isEmpty()) return 2;
    const QString punto = programma.Argomento(1);
    programma.ApriAzienda(file);
    Segnala("avvio", false);
    try {
        AvanzamentoNullo avanzamento;
        ScaricoDdt run(programma.Contesto(), avanzamento);
        if (punto == QLatin1String("rinominato")) {
            run.primaDellaConclusione = [](Esportazione& esportazione) {
                esportazione.primaDellaConferma = [] { Segnala("rinominato", true); };
            };
        }
        SelezioneScaricoDdt s;
        s.finoAl = QDate(2100, 12, 31);
        s.nomeFile = file + QStringLiteral(".Ddt");
        const std::optional<QString> esito = run.Esegui(s);
        // Every DDT written and marked: no DDT listed as not exported or not marked.
        if (!esito || esito->contains(QStringLiteral("scaricati"))) return 1;
    } catch (const ErroreRuntime& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.descrizione()));
        return 1;
    }
    if (punto == QLatin1String("confermato")) Segnala("confermato", true);
    Segnala("fine", false);
    return 0;
}
