// The first extraction of an export on a company file, for the interruption
// tests: `lavoro` is "generico" (Movimenti.txt and MovimentiTab.txt),
// "passepartout" (rubr_000001.CSV, pnt1_000001.CSV, pnr1_000001.CSV) or
// "tentatavendita" (every table of agent "T01", main price list "1"), or the
// Zucchetti file of 200-character records ("zucchetti") or AGO Infinity
// ("ago") into Movimenti.txt, which join the towns of the menu database file
// given last; the files go into the folder of the company file. Prints
// "avvio" when it starts, "rinominati" once the files of a marking export are
// in place (then waits the milliseconds of its third argument before the
// commit), and "fine" at the end.
//
//   esportazione_processo <company file> <lavoro> [pause ms] [menu file]

#include "frame/files/esportazione.h"
#include "jobs/exports/generico/run/esportazionegenerica.h"
#include "jobs/exports/passepartout/run/esportazionepassepartout.h"
#include "jobs/exports/vansales/run/scaricotentatavendita.h"
#include "jobs/exports/zucchetti/run/esportazionezucchetti.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/errore.h"
#include "tests/support/programmafiglio.h"

#include <QFileInfo>
#include <QThread>
#include <cstdio>

namespace {

// Stops the export between the renames of its files and the commit of its marks.
void PausaPrimaDellaConferma(Esportazione& esportazione, int pausa)
{
    esportazione.primaDellaConferma = [pausa] {
        ProgrammaFiglio::Scrivi(QStringLiteral("rinominati"));
        QThread::msleep(pausa);
    };
}

bool Esegui(const ContestoAzienda& contesto, const QString& lavoro, const QString& cartella, int pausa,
            const QString& menu)
{
    AvanzamentoNullo avanzamento;
    const QDate fine(2100, 12, 31);
    if (lavoro == QLatin1String("generico")) {
        EsportazioneGenerica run(contesto, avanzamento);
        run.primaDellaConclusione = [pausa](Esportazione& e) { PausaPrimaDellaConferma(e, pausa); };
        SelezioneEsportazione s;
        s.finoAData = fine;
        s.nomeFile = cartella + QStringLiteral("/Movimenti.txt");
        run.Esegui(s);
        return true;
    }
    if (lavoro == QLatin1String("zucchetti") || lavoro == QLatin1String("ago")) {
        EsportazioneZucchetti run(contesto, avanzamento);
        run.primaDellaConclusione = [pausa](Esportazione& e) { PausaPrimaDellaConferma(e, pausa); };
        SelezioneEsportazione s;
        s.finoAData = fine;
        s.nomeFile = cartella + QStringLiteral("/Movimenti.txt");
        ImpostazioniZucchetti imp;
        imp.formato = lavoro == QLatin1String("ago") ? ImpostazioniZucchetti::Formato::AgoInfinity
                                                     : ImpostazioniZucchetti::Formato::Record200;
        imp.numeroSpedizione = 1;
        imp.dataSpedizione = QDate(2024, 12, 31);
        imp.appReg = QStringLiteral("AB");
        imp.pathDbMenu = menu;
        run.Esegui(s, imp);
        return true;
    }
    if (lavoro == QLatin1String("passepartout")) {
        EsportazionePassepartout run(contesto, avanzamento);
        run.primaDellaConclusione = [pausa](Esportazione& e) { PausaPrimaDellaConferma(e, pausa); };
        SelezionePassepartout s;
        s.estrazione.finoAData = fine;
        s.cartella = cartella + u'/';
        s.idAzienda = QStringLiteral("1");
        return run.Esegui(s).has_value();
    }
    ScaricoTentataVendita run(contesto, QStringLiteral("1"), avanzamento);
    return run.Esegui({.agente = QStringLiteral("T01"), .cartella = cartella});
}

}  // namespace

int main(int argc, char** argv)
{
    ProgrammaFiglio programma(argc, argv);
    const QString file = programma.Argomento(0);
    programma.ApriAzienda(file);
    ProgrammaFiglio::Scrivi(QStringLiteral("avvio"));
    try {
        if (!Esegui(programma.Contesto(), programma.Argomento(1), QFileInfo(file).absolutePath(),
                    programma.Argomento(2).toInt(), programma.Argomento(3))) {
            return 1;
        }
    } catch (const ErroreRuntime& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.descrizione()));
        return 1;
    }
    ProgrammaFiglio::Scrivi(QStringLiteral("fine"));
    return 0;
}
