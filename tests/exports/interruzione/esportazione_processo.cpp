// The first extraction of the generic export on a company file, for the
// interruption test: prints "avvio" when it starts, "rinominati" once its
// files are in place (then waits the milliseconds of its third argument
// before the commit), and "fine" at the end.
//
//   esportazione_processo <company file> <movement file> [pause ms]

#include "frame/core/globali.h"
#include "frame/files/esportazione.h"
#include "jobs/exports/generico/run/esportazionegenerica.h"
#include "platform/data/dbazienda.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"
#include "tests/support/menuprova.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argomenti = app.arguments();
    DbAzienda db;
    const QString conn = db.ApriConnessione(argomenti.value(1));
    MenuProva menu;
    ggDb = &db;
    gsNomeConn = conn;
    ggMenuClient = &menu;
    UtilComuni::ImpostaDialetto(db.DialettoConn(conn));
    const int pausa = argomenti.value(3).toInt();
    std::printf("avvio\n");
    std::fflush(stdout);
    try {
        AvanzamentoNullo avanzamento;
        EsportazioneGenerica run({&db, conn, db.DialettoConn(conn), &menu}, avanzamento);
        run.primaDellaConclusione = [pausa](Esportazione& esportazione) {
            esportazione.primaDellaConferma = [pausa] {
                std::printf("rinominati\n");
                std::fflush(stdout);
                QThread::msleep(pausa);
            };
        };
        SelezioneEsportazione s;
        s.finoAData = QDate(2100, 12, 31);
        s.nomeFile = argomenti.value(2);
        run.Esegui(s);
    } catch (const ErroreRuntime& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.descrizione()));
        return 1;
    }
    std::printf("fine\n");
    return 0;
}
