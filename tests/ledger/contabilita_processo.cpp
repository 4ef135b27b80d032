// The ledger transfer and the un-posting as a process of their own, on a
// SQLite company file or a PostgreSQL connect string, for the tests that kill
// them halfway or run two of them at once.
//
//   contabilita_processo <company> trasferisci <year>
//   contabilita_processo <company> decontabilizza <year> [<NumRif to resume>]
//
// Writes "avvio" when the run starts and "fine" with its outcome when it ends.

#include "engines/ledger/contabmovpn.h"
#include "engines/ledger/scdecontabfat.h"
#include "frame/arith/impostazioni_arith.h"
#include "platform/progress/avanzamento.h"
#include "tests/support/programmafiglio.h"

#include <cstdio>

int main(int argc, char** argv)
{
    ProgrammaFiglio programma(argc, argv);
    const QStringList& a = programma.Argomenti();
    if (a.size() < 3) return 2;
    const QString operazione = a[1];
    const int anno = a[2].toInt();
    programma.ApriAzienda(a[0]);
    programma.Menu().utente = QStringLiteral("PROVA");
    const QString annoTesto = QString::number(anno);
    programma.Menu().parametri = {{"CoGe.AnnoCorr", annoTesto},
                                  {"CoGe.DataInizCont", "01/01/" + annoTesto},
                                  {"CoGe.DataFineCont", "31/12/" + annoTesto},
                                  {"CoGe.ApertoPrec", "N"},
                                  {"Coge.Azzera", "S"},
                                  {"Fat.ContFatt", "N"},
                                  {"Fat.FattCreaScad", "N"}};
    gsMonetaDitta = gsCodEuro = QStringLiteral("EUR");
    giDecImportiDitta = giDecImportiEuro = 2;
    ProgrammaFiglio::Scrivi(QStringLiteral("avvio"));
    const ContestoAzienda contesto = programma.Contesto();
    int esito = 0;
    if (operazione == QLatin1String("trasferisci")) {
        ArgContabMovPn argomenti;
        argomenti.piAnno = anno;
        ContabMovPn(contesto, argomenti);
        std::printf("fine %d %s\n", argomenti.piNerr, qPrintable(argomenti.psErr));
        esito = argomenti.piNerr == 0 ? 0 : 1;
    } else {
        AvanzamentoNullo avanzamento;
        scDeContabFat run(avanzamento, contesto);
        run.oiAnno = anno;
        if (a.size() > 3) {
            run.olNumRifDa = run.olNumRifA = a[3].toLong();
            run.obRipri = true;
        }
        run.LanciaDeContab();
        std::printf("fine %d\n", run.obErrore ? 1 : 0);
        esito = run.obErrore ? 1 : 0;
    }
    std::fflush(stdout);
    return esito;
}
