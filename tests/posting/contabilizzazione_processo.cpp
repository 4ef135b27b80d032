// The invoice posting run as a process of its own, for the tests that kill
// it halfway or run two at once, on the SQLite company file or PostgreSQL
// connect string given (the menu's parameters in its table ParametriMenu,
// "Velmenu.ParametriMenu" on PostgreSQL):
//
//   contabilizzazione_processo <company> <mode> <open items S/N> <year> [<key>=<value> ...]
//       normal run of the printed invoices of the year
//   contabilizzazione_processo <company> <mode> <open items S/N> <year> <NumRif> <resume point> [<key>=<value> ...]
//       resume of one invoice
//
// Each <key>=<value> sets a menu parameter for this run, except
// --pausa=<phase>@<k>: the first time an invoice's journal row reaches
// <phase> from the k-th invoice locked on, the run writes "pausa <phase>" and
// waits for a line on its input before it goes on (the kill tests stop it
// there; the line "ferma" then holds it at the next commit that writes, as
// FermaAllaConferma says). Writes "avvio" when the run starts and "fine" when it has ended.

#include "engines/posting/sccontabfat.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/locks/fasi.h"
#include "platform/progress/avanzamento.h"
#include "tests/support/giornaleprova.h"
#include "tests/support/programmafiglio.h"

int main(int argc, char** argv)
{
    ProgrammaFiglio programma(argc, argv);
    const QStringList& a = programma.Argomenti();
    if (a.size() < 4) return 2;
    const bool ripresa = a.size() >= 6 && !a[4].contains(u'=');
    programma.ApriAzienda(a[0]);
    programma.SenzaAttesaDelDisco();
    programma.Menu().utente = QStringLiteral("prova");
    programma.ParametriDallAzienda();
    programma.Parametro(QStringLiteral("Fat.ContFatt"), a[1]);
    programma.Parametro(QStringLiteral("Fat.FattCreaScad"), a[2]);
    QString fasePausa;
    int fatturaPausa = 0;
    for (qsizetype i = ripresa ? 6 : 4; i < a.size(); ++i) {
        const qsizetype uguale = a[i].indexOf(u'=');
        if (uguale < 0) return 2;
        if (a[i].left(uguale) == u"--pausa") {
            const QStringList parti = a[i].mid(uguale + 1).split(u'@');
            if (parti.size() != 2) return 2;
            fasePausa = parti[0];
            fatturaPausa = parti[1].toInt();
            continue;
        }
        programma.Parametro(a[i].left(uguale), a[i].mid(uguale + 1));
    }
    int bloccate = 0;
    programma.AllaFase([&](const QString& tipo, int, long, const QString& fase) {
        if (tipo != u"F") return;
        if (fase == FasiContab::Bloccata) ++bloccate;
        if (fasePausa.isEmpty() || fase != fasePausa || bloccate < fatturaPausa) return;
        fasePausa.clear();
        if (ProgrammaFiglio::Pausa(QStringLiteral("pausa ") + fase).startsWith("ferma")) FermaAllaConferma(1);
    });
    giDecImportiDitta = 2;

    scContabFat run(programma.Contesto());
    const int anno = a[3].toInt();
    if (ripresa) {
        run.obRipri = true;
        run.oiAnnoFat = static_cast<int16_t>(anno);
        run.olNumRifFat = a[4].toInt();
        run.osRiprendiDa = a[5];
    } else {
        run.otFinoAData = QDate(anno, 12, 31);
    }
    ProgrammaFiglio::Scrivi(QStringLiteral("avvio"));
    AvanzamentoNullo avanzamento;
    run.LanciaContab(avanzamento);
    ProgrammaFiglio::Scrivi(QStringLiteral("fine"));
    return 0;
}
