// The first extraction of an export on a company file, for the interruption
// tests: `lavoro` is "generico" (Movimenti.txt and MovimentiTab.txt),
// "passepartout" (rubr_000001.CSV, pnt1_000001.CSV, pnr1_000001.CSV) or
// "tentatavendita" (every table of agent "T01", main price list "1"); the
// files go into the folder of the company file. Prints "avvio" when it
// starts, "rinominati" once the files of a marking export are in place (then
// waits the milliseconds of its third argument before the commit), and "fine"
// at the end.
//
//   esportazione_processo <company file> <lavoro> [pause ms]

#include "frame/core/globali.h"
#include "frame/files/esportazione.h"
#include "frame/messages/servizio_messaggi.h"
#include "jobs/exports/generico/run/esportazionegenerica.h"
#include "jobs/exports/passepartout/run/esportazionepassepartout.h"
#include "jobs/exports/vansales/run/scaricotentatavendita.h"
#include "platform/data/dbazienda.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"
#include "tests/support/menuprova.h"
#include "tests/support/primopulsante.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <cstdio>

namespace {

void Stampa(const char* testo)
{
    std::printf("%s\n", testo);
    std::fflush(stdout);
}

// Stops the export between the renames of its files and the commit of its marks.
void PausaPrimaDellaConferma(Esportazione& esportazione, int pausa)
{
    esportazione.primaDellaConferma = [pausa] {
        Stampa("rinominati");
        QThread::msleep(pausa);
    };
}

bool Esegui(const ContestoAzienda& contesto, const QString& lavoro, const QString& cartella, int pausa)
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
    QCoreApplication app(argc, argv);
    const QStringList argomenti = app.arguments();
    DbAzienda db;
    const QString conn = db.ApriConnessione(argomenti.value(1));
    MenuProva menu;
    PrimoPulsante messaggi;
    ImpostaServizioMessaggi(&messaggi);
    ggDb = &db;
    gsNomeConn = conn;
    ggMenuClient = &menu;
    UtilComuni::ImpostaDialetto(db.DialettoConn(conn));
    Stampa("avvio");
    try {
        if (!Esegui({&db, conn, db.DialettoConn(conn), &menu}, argomenti.value(2),
                    QFileInfo(argomenti.value(1)).absolutePath(), argomenti.value(3).toInt())) {
            return 1;
        }
    } catch (const ErroreRuntime& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.descrizione()));
        return 1;
    }
    Stampa("fine");
    return 0;
}
