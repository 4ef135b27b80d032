// The first extraction of an export on a company file, for the interruption
// test: prints "avvio" when it starts, "rinominati" once its files are in
// place (then waits the milliseconds of its third argument before the
// commit), and "fine" at the end. The export is the generic one, or the
// Zucchetti file of 200-character records ("zucchetti") or AGO Infinity
// ("ago"), which join the towns of the menu database file given last.
//
//   esportazione_processo <company file> <movement file> [pause ms] [generico|zucchetti|ago] [menu file]

#include "frame/core/globali.h"
#include "frame/files/esportazione.h"
#include "jobs/exports/generico/run/esportazionegenerica.h"
#include "jobs/exports/zucchetti/run/esportazionezucchetti.h"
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
    const QString lavoro = argomenti.value(4, QStringLiteral("generico"));
    std::printf("avvio\n");
    std::fflush(stdout);
    try {
        AvanzamentoNullo avanzamento;
        const ContestoAzienda contesto{&db, conn, db.DialettoConn(conn), &menu};
        const auto primaDellaConclusione = [pausa](Esportazione& esportazione) {
            esportazione.primaDellaConferma = [pausa] {
                std::printf("rinominati\n");
                std::fflush(stdout);
                QThread::msleep(pausa);
            };
        };
        SelezioneEsportazione s;
        s.finoAData = QDate(2100, 12, 31);
        s.nomeFile = argomenti.value(2);
        if (lavoro == QLatin1String("generico")) {
            EsportazioneGenerica run(contesto, avanzamento);
            run.primaDellaConclusione = primaDellaConclusione;
            run.Esegui(s);
        } else {
            ImpostazioniZucchetti imp;
            imp.formato = lavoro == QLatin1String("ago") ? ImpostazioniZucchetti::Formato::AgoInfinity
                                                         : ImpostazioniZucchetti::Formato::Record200;
            imp.numeroSpedizione = 1;
            imp.dataSpedizione = QDate(2024, 12, 31);
            imp.appReg = QStringLiteral("AB");
            imp.pathDbMenu = argomenti.value(5);
            EsportazioneZucchetti run(contesto, avanzamento);
            run.primaDellaConclusione = primaDellaConclusione;
            run.Esegui(s, imp);
        }
    } catch (const ErroreRuntime& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.descrizione()));
        return 1;
    }
    std::printf("fine\n");
    return 0;
}
