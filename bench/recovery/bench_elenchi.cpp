// Times the opening of the three recovery lists (interrupted invoice jobs,
// DDT jobs, ledger jobs) on journals that hold only the jobs they list and
// on journals that hold, beside the same jobs, `altre` rows of other jobs:
// stock movement locks without parent and the movements of DDT runs, of the
// years before. Opening a list reads its rows (the list's query and the
// live-job marks) and writes every cell, as the dialog does. The listed jobs
// include codes stored padded and in lower case, as other programs may write
// them.
//
// Each list is opened once in each of `aziende` freshly made companies of
// each kind, in turn: every company a copy of one holding the schema and the
// listed jobs, to which the other rows are written, then vacuumed and
// analysed on PostgreSQL. The server's plans follow the sample of rows each
// ANALYZE draws; the vacuum keeps the autovacuum, which on a live company
// has long been through the rows of the years before, from working on them
// while the lists are opened. The worst opening is what a user may meet: the
// ratio of the worst time with other rows to the worst without is what the
// journal's other rows cost, and must stay within 2. Prints, for each list, the best and the worst time and
// processor time of each kind, the ratios of the worst and of the best, and
// the largest growth of the peak memory while a list is opened on a journal
// with other rows. Every company must give the same cells, and each list
// the rows it holds: a list that differs is printed with its first row that
// differs and ends the bench with 1; "--guasto-di-prova" changes a cell of
// the first list opened in the last company with other rows, which the
// comparison must find.
//
// Runs on SQLite, and on PostgreSQL too when CARDELLO_ODBC_CONNECT names a
// server.
//
//   bench_elenchi [altre=400000] [aziende=10] [--guasto-di-prova]

#include "bench/argomentibench.h"
#include "bench/misurabench.h"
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
#include <iterator>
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

// A freshly made company `nome`: a copy of `base` with `altre` other rows
// written and, on PostgreSQL, the journal vacuumed and analysed. Returns what
// DbAzienda opens.
QString NuovaAzienda(AziendaBench& base, const QString& nome, long altre)
{
    const QString azienda = base.Copia(nome);
    DbAzienda db;
    const QString conn = db.ApriConnessione(azienda);
    if (altre > 0) ScriviAltre(db, conn, altre);
    if (db.DialettoConn(conn) == Dialetto::Postgres) db.Execute(conn, QStringLiteral("VACUUM ANALYZE LockGest"));
    db.ChiudiConnessione(conn);
    return azienda;
}

// One company opened as the program opens it.
class Giornale {
public:
    explicit Giornale(const QString& azienda)
    {
        m_conn = m_db.ApriConnessione(azienda);
        m_menu.utente = QStringLiteral("MARIO");
        m_contesto = {&m_db, m_conn, m_db.DialettoConn(m_conn), &m_menu};
    }
    ~Giornale() { m_db.ChiudiConnessione(m_conn); }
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
    DbAzienda m_db;
    QString m_conn;
    MenuProva m_menu;
    ContestoAzienda m_contesto;
};

// The openings of one list on one kind of journal.
struct Misura {
    Estremi ms;
    Estremi cpu;
    QStringList celle;   // those of the first opening
    QString differenza;  // the first opening whose cells differ from the first one's
    long crescitaKb = 0;
    QString memoria;  // the peak of the opening that grew most
};

// Empty when `celle` are `attese`; otherwise their first row that differs.
QString PrimaDifferenza(const QStringList& celle, const QStringList& attese)
{
    for (qsizetype i = 0; i < std::max(celle.size(), attese.size()); ++i) {
        const QString riga = i < celle.size() ? celle[i] : QStringLiteral("nessuna");
        const QString attesa = i < attese.size() ? attese[i] : QStringLiteral("nessuna");
        if (riga != attesa) return QStringLiteral("riga %1 «%2» invece di «%3»").arg(i + 1).arg(riga, attesa);
    }
    return {};
}

// Opens `lista` in the company `azienda` and measures it; `guasta` spoils a cell after the timed part.
void Apri(const Giornale& giornale, const QString& azienda, const Lista& lista, Misura& misura, bool guasta)
{
    const PiccoMemoria picco;
    QElapsedTimer tempo;
    const double cpu = CpuMs();
    tempo.start();
    QStringList celle = giornale.Apri(lista);
    misura.ms.Conta(double(tempo.nsecsElapsed()) / 1e6);
    misura.cpu.Conta(CpuMs() - cpu);
    if (guasta && !celle.isEmpty()) celle.front().append(QStringLiteral("?"));
    if (misura.ms.misure == 1) misura.celle = celle;
    const QString differenza = PrimaDifferenza(celle, misura.celle);
    if (misura.differenza.isEmpty() && !differenza.isEmpty())
        misura.differenza = QStringLiteral("nell'azienda %1, %2").arg(azienda, differenza);
    if (misura.ms.misure == 1 || picco.CrescitaKb() > misura.crescitaKb) {
        misura.crescitaKb = picco.CrescitaKb();
        misura.memoria = picco.Testo();
    }
}

// The lists on one engine; false when two companies give different cells
// or a list is not as written.
bool Confronta(std::unique_ptr<AziendaBench> base, long altre, int aziende)
{
    base->CreaCon(ScriviLavori);
    std::printf(
        "%s: %ld altre righe nel giornale; ogni elenco aperto una volta in ciascuna di %d aziende appena "
        "create per tipo\n",
        qPrintable(base->Motore()), altre, aziende);
    std::fflush(stdout);
    Misura misure[std::size(kListe)][2];
    for (int azienda = 0; azienda < aziende; ++azienda) {
        for (const int pieno : {0, 1}) {
            const QString nome = QStringLiteral("%1_%2").arg(pieno ? "pieno" : "vuoto").arg(azienda);
            {
                const Giornale giornale(NuovaAzienda(*base, nome, pieno ? altre : 0));
                const bool guasta = GuastoDiProvaBench() && pieno && azienda == aziende - 1;
                for (size_t l = 0; l < std::size(kListe); ++l)
                    Apri(giornale, nome, kListe[l], misure[l][pieno], guasta && l == 0);
            }
            base->Rilascia(nome);
        }
    }
    bool riuscito = true;
    for (size_t l = 0; l < std::size(kListe); ++l) {
        const Lista& lista = kListe[l];
        const Misura& vuoto = misure[l][0];
        const Misura& pieno = misure[l][1];
        const double rapporto = pieno.ms.peggiore / vuoto.ms.peggiore;
        std::printf(
            "  %-29s %2lld righe: senza altre %7.2f ms (il peggiore %7.2f), con altre %7.2f ms (il peggiore %7.2f), "
            "rapporto %5.2f dei peggiori (obiettivo 2: %s), %5.2f dei migliori\n"
            "  %-29s           CPU: senza altre %7.2f ms (il peggiore %7.2f), con altre %7.2f ms (il peggiore %7.2f), "
            "rapporto %5.2f dei peggiori; %s\n",
            lista.nome, static_cast<long long>(pieno.celle.size()), vuoto.ms.migliore, vuoto.ms.peggiore,
            pieno.ms.migliore, pieno.ms.peggiore, rapporto, rapporto <= 2 ? "rispettato" : "NON rispettato",
            pieno.ms.migliore / vuoto.ms.migliore, "", vuoto.cpu.migliore, vuoto.cpu.peggiore, pieno.cpu.migliore,
            pieno.cpu.peggiore, pieno.cpu.peggiore / vuoto.cpu.peggiore, qPrintable(pieno.memoria));
        QString differenza = vuoto.differenza.isEmpty() ? pieno.differenza : vuoto.differenza;
        if (differenza.isEmpty() && vuoto.celle.size() != lista.righe)
            differenza = QStringLiteral("%1 righe invece di %2").arg(vuoto.celle.size()).arg(lista.righe);
        if (differenza.isEmpty()) {
            const QString conAltre = PrimaDifferenza(pieno.celle, vuoto.celle);
            if (!conAltre.isEmpty()) differenza = QStringLiteral("con altre righe nel giornale, ") + conAltre;
        }
        if (!differenza.isEmpty()) {
            std::printf("  elenco %s diverso: %s\n", lista.nome, qPrintable(differenza));
            riuscito = false;
        }
    }
    std::fflush(stdout);
    return riuscito;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<long> argomenti{400000, 10};
    if (const auto uscita = LeggiArgomentiBench(
            argc, argv, "Apertura dei tre elenchi dei lavori interrotti con e senza altre righe nel giornale.",
            {"altre", "aziende"}, argomenti, MotoriBench::SqliteEPostgres, 0,
            "cambia una cella del primo elenco aperto nell'ultima azienda con altre righe"))
        return *uscita;
    QCoreApplication app(argc, argv);
    MessaggiConsole messaggi(RispNo);
    ImpostaServizioMessaggi(&messaggi);
    const long altre = argomenti[0];
    const int aziende = static_cast<int>(argomenti[1]);
    bool riuscito = true;
    try {
        if (SuSqliteBench()) riuscito = Confronta(AziendaSqlite(), altre, aziende);
        const QString server = ServerBench();
        if (!server.isEmpty()) riuscito = Confronta(AziendaPostgres(server), altre, aziende) && riuscito;
    } catch (const ErroreRuntime& e) {
        std::fprintf(stderr, "Errore(%ld): %s\n", e.numero(), qPrintable(e.descrizione()));
        riuscito = false;
    }
    ImpostaServizioMessaggi(nullptr);
    return riuscito ? 0 : 1;
}
