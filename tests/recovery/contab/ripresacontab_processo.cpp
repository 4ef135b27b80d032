// The posting, the un-posting and the ledger recovery as a process of their
// own on a company database, a SQLite file or an ODBC connect string (menu
// parameters in its table ParametriMenu), for the tests that kill them with
// SIGKILL:
//
//   ripresacontab_processo <company> <mode> <open items S/N> contabilizza
//   ripresacontab_processo <company> <mode> <open items S/N> decontabilizza <NumRif>
//   ripresacontab_processo <company> <mode> <open items S/N> recupera <Gestione> <phase> <year> <number> <answer>
//
// The recovery runs the step the ledger dialog runs for that journal row,
// its question answered with button <answer>. A last argument
// --pausa=<phase> holds the run the first time a journal row commits that
// phase: it writes "pausa <phase>" and waits for a line on its input. Writes
// "avvio" when it starts and "fine" when it has ended; with the environment
// variable CARDELLO_SCRIVI_FASI=1 each committed phase write as
// "fase <tipo>/<numero>@<phase>". A company it cannot open: "rifiutata <error
// number> <description>", and it ends with 1.

#include "engines/ledger/scdecontabfat.h"
#include "engines/posting/sccontabfat.h"
#include "frame/arith/impostazioni_arith.h"
#include "jobs/recovery/run/eseguipasso.h"
#include "jobs/recovery/run/passicontab.h"
#include "platform/data/recdat.h"
#include "platform/progress/avanzamento.h"
#include "tests/support/programmafiglio.h"

int main(int argc, char** argv)
{
    ProgrammaFiglio programma(argc, argv);
    QStringList a = programma.Argomenti();
    QString pausa;
    if (!a.isEmpty() && a.last().startsWith(u"--pausa=")) pausa = a.takeLast().mid(8);
    if (a.size() < 4) return 2;
    programma.ApriAziendaORifiuta(a[0]);
    programma.SenzaAttesaDelDisco();
    programma.Menu().utente = QStringLiteral("prova");
    programma.ParametriDallAzienda();
    programma.Parametro(QStringLiteral("Fat.ContFatt"), a[1]);
    programma.Parametro(QStringLiteral("Fat.FattCreaScad"), a[2]);
    giDecImportiDitta = 2;
    programma.Risposte(a[3] == u"recupera" && a.size() >= 9 ? a[8].toInt() : 1);
    const bool scriviFasi = qEnvironmentVariableIntValue("CARDELLO_SCRIVI_FASI") == 1;
    programma.AllaFase([&pausa, scriviFasi](const QString& tipo, int, long numReg, const QString& fase) {
        if (scriviFasi) ProgrammaFiglio::Scrivi(QStringLiteral("fase %1/%2@%3").arg(tipo).arg(numReg).arg(fase));
        if (pausa.isEmpty() || fase != pausa) return;
        pausa.clear();
        ProgrammaFiglio::Pausa(QStringLiteral("pausa ") + fase);
    });
    const ContestoAzienda contesto = programma.Contesto();
    AvanzamentoNullo avanzamento;
    ProgrammaFiglio::Scrivi(QStringLiteral("avvio"));
    if (a[3] == u"contabilizza") {
        scContabFat run(contesto);
        run.otFinoAData = QDate(9999, 12, 31);
        run.LanciaContab(avanzamento);
    } else if (a[3] == u"decontabilizza" && a.size() >= 5) {
        scDeContabFat run(avanzamento, contesto);
        run.olNumRifDa = run.olNumRifA = a[4].toLong();
        run.LanciaDeContab();
    } else if (a[3] == u"recupera" && a.size() >= 9) {
        RecDat gestRs;
        StatoRipristino stato(DialogoRipristino::Contabilita, contesto, avanzamento, gestRs);
        RigaGiornale riga;
        riga.padre.gestione = a[4];
        riga.padre.stato = a[5];
        riga.padre.anno = a[6].toInt();
        riga.padre.numReg = a[7].toLong();
        PreparaCorsa(stato, riga);
        EseguiPassoContab(stato);
    } else {
        return 2;
    }
    ProgrammaFiglio::Scrivi(QStringLiteral("fine"));
    return 0;
}
