// Times the price recalculation of a generated company against plain SQL
// doing the same lookups, updates and footer calculations, on SQLite and, when
// CARDELLO_ODBC_CONNECT names a server, on PostgreSQL; prints the documents a
// second and, on PostgreSQL, their fraction of those on SQLite.
//
//   bench_repricing [documents per family, default 5000]

#include "bench/argomentibench.h"
#include "bench/misurabench.h"
#include "bench/piccomemoria.h"
#include "bench/purge/aziendebench.h"
#include "bench/repricing/aziendaricalcolo.h"
#include "bench/repricing/ricalcolosql.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/core/globali.h"
#include "jobs/repricing/run/ricalcoloprezzi.h"
#include "platform/data/dbazienda.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/errore.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/menuprova.h"
#include "tests/support/primopulsante.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kAnno = 2024;

// The best and the worst time of a timed part, and its peak memory.
struct Misura {
    Estremi secondi;
    long piccoKb = 0;
};

// Runs `lavoro` GiriBench() times, each on a fresh copy of the company with the
// program's globals set: the best and the worst time, the highest peak
// memory of the runs.
Misura SuCopia(AziendaBench& azienda, const QString& nome, MenuProva& menu,
               const std::function<void(DbAzienda&, const QString&)>& lavoro)
{
    Misura misura;
    misura.secondi = EstremiDi(GiriBench(), [&] {
        const QString copia = azienda.Copia(nome);
        double secondi = 0;
        {
            DbAzienda db;
            const QString conn = db.ApriConnessione(copia);
            {
                const AziendaInstallata installata(db, conn);
                ggMenuClient = &menu;
                const PiccoMemoria picco;
                QElapsedTimer tempo;
                tempo.start();
                lavoro(db, conn);
                secondi = tempo.elapsed() / 1000.0;
                misura.piccoKb = std::max(misura.piccoKb, picco.PiccoKb());
            }
            db.ChiudiConnessione(conn);
        }
        azienda.Rilascia(nome);
        return secondi;
    });
    return misura;
}

bool Confronta(AziendaBench& azienda, int documenti)
{
    std::printf("%s: %d DDT e %d fatture non stampati, 10 righe ciascuno (un terzo con tre righe di livello)\n",
                qPrintable(azienda.Motore()), documenti, documenti);
    std::fflush(stdout);
    azienda.CreaCon([&](DbAzienda& db, const QString& conn) { ScriviAziendaRicalcolo(db, conn, kAnno, documenti); });
    MenuProva menu;
    menu.parametri.insert(QStringLiteral("Mag.ListinoPrincipale"),
                          QLatin1String(ParametriAziendaRicalcolo::ListinoPrincipale));
    menu.parametri.insert(QStringLiteral("Mag.GesTaglie"), QLatin1String(ParametriAziendaRicalcolo::GesTaglie));

    long righeSql = 0;
    const Misura sql = SuCopia(azienda, QStringLiteral("sql"), menu, [&](DbAzienda& db, const QString& conn) {
        righeSql = RicalcolaConSql(db, conn, menu, QLatin1String(ParametriAziendaRicalcolo::ListinoPrincipale));
    });
    RicalcoloPrezzi::Esito esito = RicalcoloPrezzi::Esito::Errore;
    const Misura lavoro = SuCopia(azienda, QStringLiteral("lavoro"), menu, [&](DbAzienda& db, const QString& conn) {
        AvanzamentoNullo avanzamento;
        SelezioneRicalcolo selezione;
        selezione.ddt = true;
        selezione.fatture = true;
        esito = RicalcoloPrezzi(
                    ContestoAzienda{.db = &db, .connessione = conn, .dialetto = db.DialettoConn(conn), .menu = &menu})
                    .Esegui(selezione, avanzamento);
    });
    std::printf("  SQL semplice:  %8.0f ms, il peggiore %.0f ms  (%ld record)\n", sql.secondi.migliore * 1000.0,
                sql.secondi.peggiore * 1000.0, righeSql);
    std::printf("  ricalcolo:     %8.0f ms, il peggiore %.0f ms\n", lavoro.secondi.migliore * 1000.0,
                lavoro.secondi.peggiore * 1000.0);
    // Documents a second, and on PostgreSQL their fraction of those on SQLite in this run (the target: a quarter).
    static double alSecondoSqlite = 0;
    const double documentiRicalcolati = 2.0 * documenti;
    std::printf("  migliore di %d: %s\n", GiriBench(),
                qPrintable(TestoRapporto(lavoro.secondi.migliore, sql.secondi.migliore, documentiRicalcolati)));
    const double alSecondo = DocumentiAlSecondo(documentiRicalcolati, lavoro.secondi.migliore);
    if (azienda.Motore() == QLatin1String("SQLite")) {
        alSecondoSqlite = alSecondo;
    } else if (alSecondoSqlite > 0) {
        std::printf("  documenti al secondo: %.2f di quelli su SQLite (almeno 0,25)\n", alSecondo / alSecondoSqlite);
    }
    std::printf("  memoria di picco della parte misurata: ricalcolo %.1f MB, SQL %.1f MB\n", lavoro.piccoKb / 1024.0,
                sql.piccoKb / 1024.0);
    std::fflush(stdout);
    return esito == RicalcoloPrezzi::Esito::Terminata;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<long> argomenti{5000};
    if (const auto uscita = LeggiArgomentiBench(
            argc, argv, "Ricalcolo dei prezzi dei documenti contro l'SQL semplice dello stesso lavoro.", {"documenti"},
            argomenti, MotoriBench::SqliteEPostgres, kGiriBench))
        return *uscita;
    QCoreApplication app(argc, argv);
    const int documenti = int(argomenti[0]);
    PrimoPulsante conferma;
    ImpostaServizioMessaggi(&conferma);
    bool riuscito = true;
    try {
        if (SuSqliteBench()) riuscito = Confronta(*AziendaSqlite(), documenti);
        const QString server = ServerBench();
        if (!server.isEmpty()) riuscito = Confronta(*AziendaPostgres(server), documenti) && riuscito;
    } catch (const ErroreRuntime& e) {
        std::fprintf(stderr, "Errore(%ld): %s\n", e.numero(), qPrintable(e.descrizione()));
        riuscito = false;
    }
    ImpostaServizioMessaggi(nullptr);
    return riuscito ? 0 : 1;
}
