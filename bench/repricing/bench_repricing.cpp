// Times the price recalculation of a generated company against plain SQL
// doing the same lookups, updates and footer calculations, on SQLite and, when
// CARDELLO_ODBC_CONNECT names a server, on PostgreSQL; prints the documents a
// second and, on PostgreSQL, their fraction of those on SQLite.
//
//   bench_repricing [documents per family, default 5000]

#include "bench/argomentibench.h"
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
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int kAnno = 2024;

long PiccoMemoriaKb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

// Runs `lavoro` on a fresh copy of the company with the program's globals set; returns the milliseconds.
qint64 SuCopia(AziendaBench& azienda, const QString& nome, MenuProva& menu,
               const std::function<void(DbAzienda&, const QString&)>& lavoro)
{
    const QString copia = azienda.Copia(nome);
    qint64 ms = 0;
    {
        DbAzienda db;
        const QString conn = db.ApriConnessione(copia);
        {
            const AziendaInstallata installata(db, conn);
            ggMenuClient = &menu;
            QElapsedTimer tempo;
            tempo.start();
            lavoro(db, conn);
            ms = tempo.elapsed();
        }
        db.ChiudiConnessione(conn);
    }
    azienda.Rilascia(nome);
    return ms;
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
    const qint64 sql = SuCopia(azienda, QStringLiteral("sql"), menu, [&](DbAzienda& db, const QString& conn) {
        righeSql = RicalcolaConSql(db, conn, menu, QLatin1String(ParametriAziendaRicalcolo::ListinoPrincipale));
    });
    const long memoriaSql = PiccoMemoriaKb();
    RicalcoloPrezzi::Esito esito = RicalcoloPrezzi::Esito::Errore;
    const qint64 lavoro = SuCopia(azienda, QStringLiteral("lavoro"), menu, [&](DbAzienda& db, const QString& conn) {
        AvanzamentoNullo avanzamento;
        SelezioneRicalcolo selezione;
        selezione.ddt = true;
        selezione.fatture = true;
        esito = RicalcoloPrezzi(
                    ContestoAzienda{.db = &db, .connessione = conn, .dialetto = db.DialettoConn(conn), .menu = &menu})
                    .Esegui(selezione, avanzamento);
    });
    std::printf("  SQL semplice:  %8lld ms  (%ld record)\n", static_cast<long long>(sql), righeSql);
    std::printf("  ricalcolo:     %8lld ms\n", static_cast<long long>(lavoro));
    std::printf("  rapporto ricalcolo / SQL: %.2f\n", double(lavoro) / double(qMax<qint64>(1, sql)));
    // Documents a second, and on PostgreSQL their fraction of those on SQLite in this run (the target: a quarter).
    static double alSecondoSqlite = 0;
    const double alSecondo = 2.0 * documenti * 1000.0 / double(qMax<qint64>(1, lavoro));
    std::printf("  documenti al secondo: %.1f", alSecondo);
    if (azienda.Motore() == QLatin1String("SQLite")) {
        alSecondoSqlite = alSecondo;
    } else if (alSecondoSqlite > 0) {
        std::printf(", %.2f di quelli su SQLite (almeno 0,25)", alSecondo / alSecondoSqlite);
    }
    std::printf("\n");
    std::printf("  memoria di picco: %ld kB (dopo il solo SQL %ld kB)\n", PiccoMemoriaKb(), memoriaSql);
    std::fflush(stdout);
    return esito == RicalcoloPrezzi::Esito::Terminata;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<long> argomenti{5000};
    if (const auto uscita = LeggiArgomentiBench(argc, argv,
                                                "Ricalcolo dei prezzi dei documenti contro l'SQL semplice dello stesso "
                                                "lavoro. Con CARDELLO_ODBC_CONNECT anche su PostgreSQL.",
                                                {"documenti"}, argomenti))
        return *uscita;
    QCoreApplication app(argc, argv);
    const int documenti = int(argomenti[0]);
    PrimoPulsante conferma;
    ImpostaServizioMessaggi(&conferma);
    bool riuscito = true;
    try {
        riuscito = Confronta(*AziendaSqlite(), documenti);
        const QString server = qEnvironmentVariable("CARDELLO_ODBC_CONNECT");
        if (!server.isEmpty()) riuscito = Confronta(*AziendaPostgres(server), documenti) && riuscito;
    } catch (const ErroreRuntime& e) {
        std::fprintf(stderr, "Errore(%ld): %s\n", e.numero(), qPrintable(e.descrizione()));
        riuscito = false;
    }
    ImpostaServizioMessaggi(nullptr);
    return riuscito ? 0 : 1;
}
