// The price recalculation as a process of its own, for the test that kills it
// halfway: it recalculates every unprinted DDT and invoice of the SQLite
// company file given, with the parameters of the generated company.
//
//   ricalcolo_processo <company file>
//
// Writes "avvio" when the run starts and "fine" when it has completed.

#include "bench/repricing/aziendaricalcolo.h"
#include "frame/core/globali.h"
#include "jobs/repricing/run/ricalcoloprezzi.h"
#include "platform/data/dbazienda.h"
#include "platform/progress/avanzamento.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/giornaleprova.h"
#include "tests/support/menuprova.h"
#include "tests/support/primopulsante.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    DbAzienda db;
    GiornaleChiestoDalTest(db);
    const QString conn = db.ApriConnessione(QString::fromLocal8Bit(argv[1]));
    const AziendaInstallata azienda(db, conn);
    MenuProva menu;
    menu.parametri.insert(QStringLiteral("Mag.ListinoPrincipale"),
                          QLatin1String(ParametriAziendaRicalcolo::ListinoPrincipale));
    menu.parametri.insert(QStringLiteral("Mag.GesTaglie"), QLatin1String(ParametriAziendaRicalcolo::GesTaglie));
    ggMenuClient = &menu;
    PrimoPulsante conferma;
    ImpostaServizioMessaggi(&conferma);
    SelezioneRicalcolo selezione;
    selezione.ddt = true;
    selezione.fatture = true;
    std::puts("avvio");
    std::fflush(stdout);
    AvanzamentoNullo avanzamento;
    const bool terminata =
        RicalcoloPrezzi(
            ContestoAzienda{.db = &db, .connessione = conn, .dialetto = db.DialettoConn(conn), .menu = &menu})
            .Esegui(selezione, avanzamento)
        == RicalcoloPrezzi::Esito::Terminata;
    if (terminata) std::puts("fine");
    std::fflush(stdout);
    ImpostaServizioMessaggi(nullptr);
    ggMenuClient = nullptr;
    return terminata ? 0 : 1;
}
