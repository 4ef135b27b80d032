// Times the balance of a lot (SaldoLotto) on a company of `movimenti` stock
// movements and on one twice as large, against the same six partial sums as
// one statement prepared once, its values bound, read by position. The lot
// rows of each movement stand in every lot table, live and staged (stock
// movements, DDTs, invoices), and a larger company has more lots, not more
// rows per lot: so the cost of a call, on either side, should not change
// between the two companies. Prints, for each size, the best time per call
// of both sides, their ratio, the calls per second and the worst times, the
// peak memory, then how the engine's best time per call grew with the
// company. The two sides must give every call the same charge and unload
// totals: the first lot that differs is printed, with both sides' values,
// and ends the bench with 1; "--guasto-di-prova" adds one to the charge of
// a balance SaldoLotto gave, which the comparison must find.
//
// Runs on SQLite, and on PostgreSQL too when CARDELLO_ODBC_CONNECT names a
// server.
//
//   bench_lotti [movimenti=2000] [saldi=5000] [--guasto-di-prova]

#include "bench/argomentibench.h"
#include "bench/misurabench.h"
#include "bench/purge/aziendebench.h"
#include "engines/stock/lotti.h"
#include "frame/core/contestoazienda.h"
#include "frame/messages/servizio_messaggi.h"
#include "platform/data/dbazienda.h"
#include "tests/support/menuprova.h"
#include "tests/support/messaggiconsole.h"
#include "tools/demogen/magazzinodemo.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kAnno = 2024;

long PiccoMemoriaKb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

// Writes on a company with the schema `movimenti` movements of 10 rows and
// as many articles, one lot each (about 10 rows per lot in each table); every
// lot row copied into the DDT and invoice lot tables, live and staged, under
// headers of the same numbers.
void ScriviLotti(DbAzienda& db, const QString& conn, int movimenti)
{
    {
        QSqlDatabase sql = db.Database(conn);
        OpzioniMagazzino opzioni;
        opzioni.anno = kAnno;
        opzioni.movimenti = movimenti;
        opzioni.articoli = std::max(3, movimenti);
        ScriviAnagraficheMagazzinoDemo(sql, db.DialettoConn(conn), opzioni);
        ScriviMovimentiDemo(sql, db.DialettoConn(conn), opzioni);
    }
    db.BeginTrans(conn);
    for (const char* istruzione : {
             "INSERT INTO MovMagRintraccia SELECT * FROM MovMagRintracciaApp",
             "INSERT INTO DdtTest (Anno, NumRif, MagazzProv, MagazzDest) SELECT Anno, NumReg, MagazzinoProv, "
             "MagazzinoDest FROM MovMagTes",
             "INSERT INTO FatTest (Anno, NumRif, MagazzProv, Riepilogativa) SELECT Anno, NumReg, MagazzinoProv, 'N' "
             "FROM MovMagTes",
             "INSERT INTO DdtRintraccia SELECT * FROM MovMagRintracciaApp",
             "INSERT INTO DdtRintracciaApp SELECT * FROM MovMagRintracciaApp",
             "INSERT INTO FattRintraccia SELECT * FROM MovMagRintracciaApp",
             "INSERT INTO FattRintracciaApp SELECT * FROM MovMagRintracciaApp",
             // Half the invoice lot rows unload, so that the invoice sums are not empty.
             "UPDATE FattRintraccia SET TipOpe = 'S' WHERE RigLiv % 2 = 0",
             "UPDATE FattRintracciaApp SET TipOpe = 'S' WHERE RigLiv % 2 = 1",
         }) {
        db.Execute(conn, QString::fromLatin1(istruzione));
    }
    db.CommitTrans(conn);
}

// The lot of call `i`: the lots in turn, so that no call finds the pages of the one before.
IdentitaLotto Lotto(int i, int lotti)
{
    const int indice = int((qint64(i) * 7919) % lotti);
    return {QStringLiteral("MG%1").arg(indice + 1, 5, 10, QChar(u'0')),
            QStringLiteral("08"),
            QStringLiteral("01"),
            QStringLiteral("000002"),
            QStringLiteral("L%1").arg(indice + 1),
            1};
}

// The balance of every lot table as one statement, prepared once.
QString SqlNudo()
{
    struct Parte {
        int tipo;
        const char* righe;
        const char* testata;
        const char* numero;
        const char* prov;
        const char* dest;
        const char* appoggio;
        const char* numeroApp;
    };
    const Parte parti[] = {
        {1, "MovMagRintraccia", "MovMagTes", "NumReg", "MagazzinoProv", "MagazzinoDest", "MovMagDettApp", "NumReg"},
        {2, "MovMagRintracciaApp", "MovMagTes", "NumReg", "MagazzinoProv", "MagazzinoDest", nullptr, nullptr},
        {3, "DdtRintraccia", "DdtTest", "NumRif", "MagazzProv", "MagazzDest", "DdtDettApp", "NumRif"},
        {4, "DdtRintracciaApp", "DdtTest", "NumRif", "MagazzProv", "MagazzDest", nullptr, nullptr},
        {5, "FattRintraccia", "FatTest", "NumRif", "MagazzProv", nullptr, "FatDettApp", "NumRif"},
        {6, "FattRintracciaApp", "FatTest", "NumRif", "MagazzProv", nullptr, nullptr, nullptr},
    };
    QStringList select;
    for (const Parte& p : parti) {
        const QString r = QLatin1String(p.righe);
        const QString h = QLatin1String(p.testata);
        const QString prov = h + u'.' + QLatin1String(p.prov);
        QString sql = QStringLiteral("SELECT %1").arg(p.tipo);
        if (p.dest) {
            const QString dest = h + u'.' + QLatin1String(p.dest);
            sql += QStringLiteral(
                       ", Sum(CASE WHEN r.TipOpe = 'S' OR (r.TipOpe = 'I' AND %1 = :mag) THEN r.Qta ELSE 0 "
                       "END), Sum(CASE WHEN r.TipOpe = 'C' OR (r.TipOpe = 'I' AND %2 = :mag) THEN r.Qta "
                       "ELSE 0 END)")
                       .arg(prov, dest);
        } else {
            sql += QStringLiteral(", Sum(r.Qta), 0");
        }
        sql += QStringLiteral(
                   " FROM %1 r JOIN %2 ON %2.Anno = r.Anno AND %2.%3 = r.NumReg"
                   " WHERE r.Articolo = :art AND r.Lotto = :lotto AND r.NrProgLotto = :prog"
                   " AND r.GruppoCliFor = :gruppo AND r.MastroCliFor = :mastro AND r.ContoCliFor = :conto")
                   .arg(r, h, QLatin1String(p.numero));
        if (p.dest) {
            sql += QStringLiteral(" AND (%1 = :mag OR %2.%3 = :mag)").arg(prov, h, QLatin1String(p.dest));
            if (p.tipo > 2) sql += QStringLiteral(" AND %1.Stato IS NULL").arg(h);
        } else {
            sql += QStringLiteral(" AND r.TipOpe = 'S' AND %1 = :mag AND %2.Stato IS NULL AND %2.Riepilogativa = 'N'")
                       .arg(prov, h);
        }
        if (p.appoggio) {
            sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 a WHERE a.Anno = r.Anno AND a.%2 = r.NumReg)")
                       .arg(QLatin1String(p.appoggio), QLatin1String(p.numeroApp));
        }
        select << sql;
    }
    return select.join(QStringLiteral(" UNION ALL "));
}

// The charge and unload totals of one balance.
struct Totali {
    double carico = 0;
    double scarico = 0;
};

bool Uguali(double a, double b)
{
    return std::fabs(a - b) < 1e-6 * std::max(1.0, std::fabs(b));
}

// The time in µs: on SQLite, where the work is all in this thread, its
// processor time, so that the machine's other work does not count; on the
// server, the time that passes.
double AdessoUs(bool server)
{
    timespec t{};
    clock_gettime(server ? CLOCK_MONOTONIC : CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// One company open with both sides ready: the engine's context and the plain statement.
class Azienda {
public:
    Azienda(const QString& nome, int movimenti) : m_lotti(std::max(3, movimenti))
    {
        m_conn = m_db.ApriConnessione(nome);
        m_server = m_db.DialettoConn(m_conn) == Dialetto::Postgres;
        m_contesto = ContestoAzienda{&m_db, m_conn, m_db.DialettoConn(m_conn), &m_menu};
        m_nudo = QSqlQuery(m_db.Database(m_conn));
        m_nudo.setForwardOnly(true);
        if (!m_nudo.prepare(SqlNudo())) Fallita();
    }
    ~Azienda()
    {
        m_nudo = QSqlQuery();
        m_db.ChiudiConnessione(m_conn);
    }

    IdentitaLotto LottoDellaChiamata(int i) const { return Lotto(i, m_lotti); }

    // `saldi` balances through the engine: the time per call, and the totals of call i in `totali[i]`.
    double Motore(int saldi, std::vector<Totali>& totali)
    {
        const QString magazzino = QStringLiteral("01");
        totali.assign(saldi, Totali{});
        const double inizio = AdessoUs(m_server);
        for (int i = 0; i < saldi; ++i) {
            SaldiLotto s;
            if (!SaldoLotto(m_contesto, magazzino, Lotto(i, m_lotti), s, QString(), 0, 0, 0, QString())) std::exit(1);
            totali[i] = {s.totCarico, s.totScarico};
        }
        return (AdessoUs(m_server) - inizio) / saldi;
    }

    // The same balances through the plain statement.
    double Nudo(int saldi, std::vector<Totali>& totali)
    {
        const QString magazzino = QStringLiteral("01");
        totali.assign(saldi, Totali{});
        const double inizio = AdessoUs(m_server);
        for (int i = 0; i < saldi; ++i) {
            const IdentitaLotto l = Lotto(i, m_lotti);
            m_nudo.bindValue(QStringLiteral(":mag"), magazzino);
            m_nudo.bindValue(QStringLiteral(":art"), l.articolo);
            m_nudo.bindValue(QStringLiteral(":lotto"), l.lotto);
            m_nudo.bindValue(QStringLiteral(":prog"), l.nrProg);
            m_nudo.bindValue(QStringLiteral(":gruppo"), l.gruppo);
            m_nudo.bindValue(QStringLiteral(":mastro"), l.mastro);
            m_nudo.bindValue(QStringLiteral(":conto"), l.conto);
            if (!m_nudo.exec()) Fallita();
            double carico = 0;
            double scarico = 0;
            while (m_nudo.next()) {
                scarico += m_nudo.value(1).toDouble();
                carico += m_nudo.value(2).toDouble();
            }
            totali[i] = {carico, scarico};
        }
        return (AdessoUs(m_server) - inizio) / saldi;
    }

private:
    [[noreturn]] void Fallita()
    {
        std::fprintf(stderr, "%s\n", qPrintable(m_nudo.lastError().text()));
        std::exit(1);
    }

    int m_lotti;
    bool m_server = false;
    DbAzienda m_db;
    QString m_conn;
    MenuProva m_menu;
    ContestoAzienda m_contesto;
    QSqlQuery m_nudo;
};

// Empty when both sides gave every call the same totals; otherwise the first lot that differs, with both values.
QString Differenza(const Azienda& azienda, const std::vector<Totali>& motore, const std::vector<Totali>& nudo)
{
    for (size_t i = 0; i < motore.size(); ++i) {
        const Totali& m = motore[i];
        const Totali& n = nudo[i];
        if (Uguali(m.carico, n.carico) && Uguali(m.scarico, n.scarico)) continue;
        const IdentitaLotto l = azienda.LottoDellaChiamata(int(i));
        return QStringLiteral(
                   "saldo diverso del lotto %1 dell'articolo %2: SaldoLotto carico %3 e scarico %4, SQL "
                   "carico %5 e scarico %6")
            .arg(l.lotto, l.articolo)
            .arg(m.carico)
            .arg(m.scarico)
            .arg(n.carico)
            .arg(n.scarico);
    }
    return {};
}

}  // namespace

// Both sizes on one engine, the sides and sizes in turn so that the
// machine's noise weighs the same on each; false when the two sides differ.
bool Confronta(const std::function<std::unique_ptr<AziendaBench>()>& nuova, int movimenti, int saldi)
{
    const int dimensioni[] = {movimenti, 2 * movimenti};
    const QString copie[] = {QStringLiteral("semplice"), QStringLiteral("doppia")};
    std::unique_ptr<AziendaBench> basi[2];
    std::vector<std::unique_ptr<Azienda>> aziende;
    for (int k = 0; k < 2; ++k) {
        basi[k] = nuova();
        const int n = dimensioni[k];
        basi[k]->CreaCon([n](DbAzienda& db, const QString& conn) { ScriviLotti(db, conn, n); });
        aziende.push_back(std::make_unique<Azienda>(basi[k]->Copia(copie[k]), n));
        // The server's bases share one name in a process: the first gives its
        // up once copied, so that the second can be created.
        if (basi[k]->Motore() != QLatin1String("SQLite")) basi[k]->Rilascia(QStringLiteral("base"));
    }
    const bool server = basi[0]->Motore() != QLatin1String("SQLite");
    std::printf("%s: %d saldi per giro, %s, il migliore e il peggiore di %d giri\n", qPrintable(basi[0]->Motore()),
                saldi, server ? "tempo trascorso" : "tempo di CPU, azienda su disco", GiriBench());
    Estremi motore[2];
    Estremi nudo[2];
    QString differenze[2];
    std::vector<Totali> totaliMotore;
    std::vector<Totali> totaliNudo;
    for (int giro = 0; giro < GiriBench(); ++giro) {
        for (int k = 0; k < 2; ++k) {
            motore[k].Conta(aziende[k]->Motore(saldi, totaliMotore));
            if (GuastoDiProvaBench() && giro == 0 && k == 0) totaliMotore[0].carico += 1;
            nudo[k].Conta(aziende[k]->Nudo(saldi, totaliNudo));
            if (differenze[k].isEmpty()) differenze[k] = Differenza(*aziende[k], totaliMotore, totaliNudo);
        }
    }
    aziende.clear();
    for (int k = 0; k < 2; ++k) basi[k]->Rilascia(copie[k]);
    for (int k = 0; k < 2; ++k) {
        std::printf(
            "%6d movimenti (%6d righe per tabella dei lotti): SaldoLotto %7.1f µs   SQL %7.1f µs   rapporto "
            "%.2f   %6.0f saldi/s; i peggiori %.1f e %.1f µs\n",
            dimensioni[k], dimensioni[k] * 10, motore[k].migliore, nudo[k].migliore,
            motore[k].migliore / nudo[k].migliore, 1e6 / motore[k].migliore, motore[k].peggiore, nudo[k].peggiore);
    }
    const double crescita = motore[1].migliore / motore[0].migliore;
    std::printf("SaldoLotto per chiamata, azienda doppia su azienda semplice: %.2f (obiettivo 1.15: %s)\n", crescita,
                crescita <= 1.15 ? "rispettato" : "NON rispettato");
    bool uguali = true;
    for (int k = 0; k < 2; ++k) {
        if (differenze[k].isEmpty()) continue;
        std::printf("Azienda %s, %s\n", qPrintable(copie[k]), qPrintable(differenze[k]));
        uguali = false;
    }
    std::printf("Risultati uguali: %s\n", uguali ? "sì" : "NO");
    return uguali;
}

int main(int argc, char** argv)
{
    std::vector<long> argomenti{2000, 5000};
    if (const auto uscita = LeggiArgomentiBench(
            argc, argv, "Saldi di lotto a due grandezze dell'azienda contro la stessa somma in SQL semplice.",
            {"movimenti", "saldi"}, argomenti, MotoriBench::SqliteEPostgres, kGiriBench,
            "aggiunge uno al carico di un saldo dato da SaldoLotto"))
        return *uscita;
    QCoreApplication app(argc, argv);
    const int movimenti = int(argomenti[0]);
    const int saldi = int(argomenti[1]);
    MessaggiConsole messaggi(RispNo);
    ImpostaServizioMessaggi(&messaggi);
    const QString server = ServerBench();
    bool uguali = true;
    if (SuSqliteBench()) uguali = Confronta(AziendaSqlite, movimenti, saldi);
    if (!server.isEmpty()) {
        uguali = Confronta([&server] { return AziendaPostgres(server); }, movimenti, saldi) && uguali;
    }
    std::printf("Picco di memoria: %ld MB\n", PiccoMemoriaKb() / 1024);
    return uguali ? 0 : 1;
}
