// Times the opening of the three recovery lists (interrupted invoice jobs,
// DDT jobs, ledger jobs) on a journal that holds only the jobs they list and
// on one that holds, beside the same jobs, `altre` rows of other jobs: stock
// movement locks without parent and the movements of DDT runs, of the years
// before. Opening a list reads its rows (the list's query and the live-job
// marks) and writes every cell, as the dialog does. The listed jobs include
// codes stored padded and in lower case, as other programs may write them.
// Each list is opened `giri` times on each journal in turn and its best time
// and best processor time count; the ratio of the larger journal's to the
// smaller's is what the journal's other rows cost, and must stay within 2.
// Both journals must give the same cells. Prints, for each list, both times,
// the ratio and the growth of the peak memory while the larger journal's
// list is opened.
//
// Runs on SQLite, and on PostgreSQL too when CARDELLO_ODBC_CONNECT names a
// server.
//
//   bench_elenchi [altre=400000] [giri=20]

#include "bench/argomentibench.h"
#include "bench/piccomemoria.h"
#include "bench/purge/aziendebench.h"
#include "frame/core/contestoazienda.h"
#include "frame/messages/servizio_messaggi.h"
#include "jobs/recovery/run/elencocontabilita.h"
#include "jobs/recovery/run/elencogiornale.h"
#include "platform/data/dbazienda.h"
#include "platform/util/errore.h"
#include "tests/support/menuprova.h"
#include "tests/support/messaggiconsole.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

namespace {

// The jobs the three lists show, in 2026: invoice jobs with their movement
// locks, a restore from print and DDTs being invoiced; DDT jobs, a DDT
// restore and a DDT lock whose invoice lock is gone; invoice postings,
// un-postings and a transit load. Some codes padded or in lower case.
const char* const kLavori[] = {
    "('F', 2026, 1, 'MARIO', '3', 'F', '', 0, 0)",      "('M', 2026, 1, 'MARIO', '2', 'F', 'F', 2026, 1)",
    "('F', 2026, 2, 'MARIO', '7', 'F', '', 0, 0)",      "('F', 2026, 3, 'LUCA', '3', 'F', '', 0, 0)",
    "('M', 2026, 3, 'LUCA', '4', 'F', 'F', 2026, 3)",   "('f', 2026, 4, 'LUCA', '7', ' f ', '', 0, 0)",
    "('F ', 2026, 5, 'MARIO', '1', 'F', '', 0, 0)",     "('M', 2026, 5, 'MARIO', '1', 'F', ' f', 2026, 5)",
    "('F', 2026, 6, 'MARIO', '5', '2', '', 0, 0)",      "('F', 2026, 7, 'ANNA', '2', '0', '', 0, 0)",
    "('D', 2026, 7, 'ANNA', '2', '0', 'F', 2026, 7)",   "('D', 2026, 8, 'ANNA', '2', '0', 'F', 2026, 999)",
    "('D', 2026, 11, 'MARIO', '3', 'D', '', 0, 0)",     "('M', 2026, 11, 'MARIO', '2', 'D', 'D', 2026, 11)",
    "('D', 2026, 12, 'LUCA', '4', 'D', '', 0, 0)",      "('d', 2026, 13, 'LUCA', '3', 'd ', '', 0, 0)",
    "('M', 2026, 13, 'LUCA', '2', 'D', 'd', 2026, 13)", "('D', 2026, 14, 'MARIO', '2', '1', '', 0, 0)",
    "('F', 2026, 21, 'MARIO', '2', '4', '', 0, 0)",     "('F', 2026, 22, 'LUCA', '5', '4', '', 0, 0)",
    "('F', 2026, 23, 'ANNA', '3', '7', '', 0, 0)",      "('T', 2026, 24, 'MARIO', '2', 'A', '', 0, 0)",
    "(' t', 2026, 25, 'LUCA', '2', 'a', '', 0, 0)",     "('f', 2026, 26, 'ANNA', '4', '4 ', '', 0, 0)",
};

const QString kColonne = QStringLiteral(
    "INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione, PadreTipo, PadreAnno, PadreNumReg)");

void ScriviLavori(DbAzienda& db, const QString& conn)
{
    db.BeginTrans(conn);
    for (const char* valori : kLavori) db.Execute(conn, kColonne + QStringLiteral(" VALUES ") + QLatin1String(valori));
    db.CommitTrans(conn);
}

// The other rows, in one statement that both engines run: odd numbers are
// stock movement locks (job "M", no parent), even ones the movements of DDT
// runs of the years before (job "D", four movements a DDT).
void ScriviAltre(DbAzienda& db, const QString& conn, long altre)
{
    db.Execute(
        conn,
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(altre)
            + kColonne
            + QStringLiteral(" SELECT 'M', 2023 + i % 3, i, 'MARIO', '3', CASE WHEN i % 2 = 0 THEN 'D' ELSE 'M' END, "
                             "CASE WHEN i % 2 = 0 THEN 'D' ELSE '' END, CASE WHEN i % 2 = 0 THEN 2023 + i % 3 ELSE 0 "
                             "END, CASE WHEN i % 2 = 0 THEN i / 4 ELSE 0 END FROM n"));
}

// The processor time of this thread, in ms.
double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Lista {
    const char* nome;
    std::function<ElencoGiornale(const ContestoAzienda&)> elenco;
    int righe;  // the rows it shows
};

const Lista kListe[] = {
    {"Fatture interrotte", ElencoFatture, 8},
    {"DDT interrotti", ElencoDdt, 5},
    {"Contabilizzazioni interrotte", ElencoContabilita, 6},
};

// One company opened as the program opens it.
class Giornale {
public:
    Giornale(AziendaBench& base, const QString& nome) : m_base(base), m_nome(nome)
    {
        m_conn = m_db.ApriConnessione(base.Copia(nome));
        m_menu.utente = QStringLiteral("MARIO");
        m_contesto = {&m_db, m_conn, m_db.DialettoConn(m_conn), &m_menu};
    }
    ~Giornale()
    {
        m_db.ChiudiConnessione(m_conn);
        m_base.Rilascia(m_nome);
    }
    // Opens the list: its rows and every cell.
    QStringList Apri(const Lista& lista) const
    {
        const ElencoGiornale elenco = lista.elenco(m_contesto);
        QStringList celle;
        for (const RigaGiornale& riga : LeggiElenco(m_contesto, elenco))
            celle << CelleRiga(elenco, riga).join(QLatin1Char('|'));
        return celle;
    }

private:
    AziendaBench& m_base;
    QString m_nome;
    DbAzienda m_db;
    QString m_conn;
    MenuProva m_menu;
    ContestoAzienda m_contesto;
};

struct Misura {
    double ms = 1e18;
    double cpu = 1e18;
    QStringList celle;
};

void Apri(const Giornale& giornale, const Lista& lista, Misura& misura)
{
    QElapsedTimer tempo;
    const double cpu = CpuMs();
    tempo.start();
    misura.celle = giornale.Apri(lista);
    misura.ms = std::min(misura.ms, double(tempo.nsecsElapsed()) / 1e6);
    misura.cpu = std::min(misura.cpu, CpuMs() - cpu);
}

// The lists on one engine; false when the two journals give different cells
// or a list is not as written.
bool Confronta(const std::function<std::unique_ptr<AziendaBench>()>& nuova, long altre, int giri)
{
    std::unique_ptr<AziendaBench> basi[2] = {nuova(), nuova()};
    basi[0]->CreaCon(ScriviLavori);
    basi[1]->CreaCon([altre](DbAzienda& db, const QString& conn) {
        ScriviLavori(db, conn);
        ScriviAltre(db, conn, altre);
    });
    const Giornale vuoto(*basi[0], QStringLiteral("vuoto"));
    const Giornale pieno(*basi[1], QStringLiteral("pieno"));
    std::printf("%s: %ld altre righe nel giornale, il migliore di %d aperture\n", qPrintable(basi[0]->Motore()), altre,
                giri);
    bool riuscito = true;
    for (const Lista& lista : kListe) {
        Misura misure[2];
        for (int giro = 0; giro < giri; ++giro) Apri(vuoto, lista, misure[0]);
        PiccoMemoria picco;
        for (int giro = 0; giro < giri; ++giro) Apri(pieno, lista, misure[1]);
        const double rapporto = misure[1].ms / misure[0].ms;
        std::printf(
            "  %-29s %2lld righe: senza altre %7.2f ms, con altre %7.2f ms, rapporto %5.2f (obiettivo 2: %s)\n"
            "  %-29s           CPU: senza altre %7.2f ms, con altre %7.2f ms, rapporto %5.2f; %s\n",
            lista.nome, static_cast<long long>(misure[1].celle.size()), misure[0].ms, misure[1].ms, rapporto,
            rapporto <= 2 ? "rispettato" : "NON rispettato", "", misure[0].cpu, misure[1].cpu,
            misure[1].cpu / misure[0].cpu, qPrintable(picco.Testo()));
        if (misure[0].celle != misure[1].celle || misure[0].celle.size() != lista.righe) {
            std::printf("  ELENCHI DIVERSI (%d righe attese):\n    %s\n  contro\n    %s\n", lista.righe,
                        qPrintable(misure[0].celle.join(QStringLiteral("\n    "))),
                        qPrintable(misure[1].celle.join(QStringLiteral("\n    "))));
            riuscito = false;
        }
    }
    return riuscito;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<long> argomenti{400000, 20};
    if (const auto uscita = LeggiArgomentiBench(argc, argv,
                                                "Apertura dei tre elenchi dei lavori interrotti con e senza altre "
                                                "righe nel giornale. Con CARDELLO_ODBC_CONNECT anche su PostgreSQL.",
                                                {"altre", "giri"}, argomenti))
        return *uscita;
    QCoreApplication app(argc, argv);
    MessaggiConsole messaggi(RispNo);
    ImpostaServizioMessaggi(&messaggi);
    const long altre = argomenti[0];
    const int giri = static_cast<int>(argomenti[1]);
    bool riuscito = true;
    try {
        riuscito = Confronta(AziendaSqlite, altre, giri);
        const QString server = qEnvironmentVariable("CARDELLO_ODBC_CONNECT");
        if (!server.isEmpty())
            riuscito = Confronta([&server] { return AziendaPostgres(server); }, altre, giri) && riuscito;
    } catch (const ErroreRuntime& e) {
        std::fprintf(stderr, "Errore(%ld): %s\n", e.numero(), qPrintable(e.descrizione()));
        riuscito = false;
    }
    ImpostaServizioMessaggi(nullptr);
    return riuscito ? 0 : 1;
}
