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
#include "frame/core/globali.h"
#include "platform/data/dbazienda.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/utilcomuni.h"
#include "tests/support/giornaleprova.h"
#include "tests/support/menuprova.h"
#include "tests/support/primopulsante.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4) return 2;
    const QString operazione = QString::fromLocal8Bit(argv[2]);
    const int anno = QString::fromLocal8Bit(argv[3]).toInt();
    DbAzienda db;
    GiornaleChiestoDalTest(db);
    gsNomeConn = db.ApriConnessione(QString::fromLocal8Bit(argv[1]));
    ggDb = &db;
    UtilComuni::ImpostaDialetto(db.DialettoConn(gsNomeConn));
    MenuProva menu;
    menu.utente = QStringLiteral("PROVA");
    const QString annoTesto = QString::number(anno);
    menu.parametri = {{"CoGe.AnnoCorr", annoTesto},
                      {"CoGe.DataInizCont", "01/01/" + annoTesto},
                      {"CoGe.DataFineCont", "31/12/" + annoTesto},
                      {"CoGe.ApertoPrec", "N"},
                      {"Coge.Azzera", "S"},
                      {"Fat.ContFatt", "N"},
                      {"Fat.FattCreaScad", "N"}};
    ggMenuClient = &menu;
    gsMonetaDitta = gsCodEuro = QStringLiteral("EUR");
    giDecImportiDitta = giDecImportiEuro = 2;
    PrimoPulsante messaggi;
    ImpostaServizioMessaggi(&messaggi);
    std::puts("avvio");
    std::fflush(stdout);
    const ContestoAzienda contesto{&db, gsNomeConn, db.DialettoConn(gsNomeConn), &menu};
    int esito = 0;
    if (operazione == QLatin1String("trasferisci")) {
        ArgContabMovPn a;
        a.piAnno = anno;
        ContabMovPn(contesto, a);
        std::printf("fine %d %s\n", a.piNerr, qPrintable(a.psErr));
        esito = a.piNerr == 0 ? 0 : 1;
    } else {
        AvanzamentoNullo avanzamento;
        scDeContabFat run(avanzamento, contesto);
        run.oiAnno = anno;
        if (argc > 4) {
            run.olNumRifDa = run.olNumRifA = QString::fromLocal8Bit(argv[4]).toLong();
            run.obRipri = true;
        }
        run.LanciaDeContab();
        std::printf("fine %d\n", run.obErrore ? 1 : 0);
        esito = run.obErrore ? 1 : 0;
    }
    std::fflush(stdout);
    ImpostaServizioMessaggi(nullptr);
    ggMenuClient = nullptr;
    ggDb = nullptr;
    return esito;
}
