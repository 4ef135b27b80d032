// Times the balance of a lot (SaldoLotto) on a company of `movimenti` stock
// movements and on one twice as large, against the same six partial sums as
// one statement prepared once, its values bound, read by position. The lot
// rows of each movement stand in every lot table, live and staged (stock
// movements, DDTs, invoices), and a larger company has more lots, not more
// rows per lot: so the cost of a call, on either side, should not change
// between the two companies. Prints, for each size, the time per call of
// both sides, their ratio and the calls per second, the peak memory, then
// how the engine's time per call grew with the company.
//
//   bench_lotti [movimenti=2000] [saldi=5000]

#include "bench/argomentibench.h"
#include "bench/cartellabench.h"
#include "engines/stock/lotti.h"
#include "frame/core/contestoazienda.h"
#include "frame/messages/servizio_messaggi.h"
#include "platform/data/dbazienda.h"
#include "schema/schema.h"
#include "tests/support/menuprova.h"
#include "tests/support/messaggiconsole.h"
#include "tools/demogen/magazzinodemo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <sys/resource.h>

namespace {

constexpr int kAnno = 2024;
constexpr int kGiri = 3;

long PiccoMemoriaKb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

// A company of `movimenti` movements of 10 rows and as many articles, one
// lot each (about 10 rows per lot in each table); every lot row copied into
// the DDT and invoice lot tables, live and staged, under headers of the same
// numbers.
void CreaAzienda(const QString& file, int movimenti)
{
    QFile(file).open(QIODevice::WriteOnly);
    DbAzienda db;
    const QString conn = db.ApriConnessione(file);
    {
        QSqlDatabase sql = db.Database(conn);
        ApplicaSchemaAzienda(sql, Dialetto::Sqlite);
        OpzioniMagazzino opzioni;
        opzioni.anno = kAnno;
        opzioni.movimenti = movimenti;
        opzioni.articoli = std::max(3, movimenti);
        ScriviAnagraficheMagazzinoDemo(sql, Dialetto::Sqlite, opzioni);
        ScriviMovimentiDemo(sql, Dialetto::Sqlite, opzioni);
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
    db.ChiudiConnessione(conn);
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

// The processor time of this thread, in µs: the machine's other work does not count.
double AdessoUs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// One company open with both sides ready: the engine's context and the plain statement.
class Azienda {
public:
    Azienda(const QString& file, int movimenti) : m_lotti(std::max(3, movimenti))
    {
        m_conn = m_db.ApriConnessione(file);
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

    // `saldi` balances through the engine: the time per call, and their sum in `totale`.
    double Motore(int saldi, double& totale)
    {
        const QString magazzino = QStringLiteral("01");
        totale = 0;
        const double inizio = AdessoUs();
        for (int i = 0; i < saldi; ++i) {
            SaldiLotto s;
            if (!SaldoLotto(m_contesto, magazzino, Lotto(i, m_lotti), s, QString(), 0, 0, 0, QString())) std::exit(1);
            totale += s.saldo + s.totScarico;
        }
        return (AdessoUs() - inizio) / saldi;
    }

    // The same balances through the plain statement.
    double Nudo(int saldi, double& totale)
    {
        const QString magazzino = QStringLiteral("01");
        totale = 0;
        const double inizio = AdessoUs();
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
            totale += (carico - scarico) + scarico;
        }
        return (AdessoUs() - inizio) / saldi;
    }

private:
    [[noreturn]] void Fallita()
    {
        std::fprintf(stderr, "%s\n", qPrintable(m_nudo.lastError().text()));
        std::exit(1);
    }

    int m_lotti;
    DbAzienda m_db;
    QString m_conn;
    MenuProva m_menu;
    ContestoAzienda m_contesto;
    QSqlQuery m_nudo;
};

}  // namespace

int main(int argc, char** argv)
{
    std::vector<long> argomenti{2000, 5000};
    if (const auto uscita = LeggiArgomentiBench(
            argc, argv, "Saldi di lotto a due grandezze dell'azienda contro la stessa somma in SQL semplice.",
            {"movimenti", "saldi"}, argomenti))
        return *uscita;
    QCoreApplication app(argc, argv);
    const int movimenti = int(argomenti[0]);
    const int saldi = int(argomenti[1]);
    MessaggiConsole messaggi(RispNo);
    ImpostaServizioMessaggi(&messaggi);
    QTemporaryDir cartella(ModelloCartellaBench(QStringLiteral("bench-lotti")));
    std::printf("Saldi di lotto: %d chiamate per giro, tempo di CPU, il migliore di %d giri, SQLite su disco (%s)\n",
                saldi, kGiri, qPrintable(cartella.path()));
    const int dimensioni[] = {movimenti, 2 * movimenti};
    std::vector<std::unique_ptr<Azienda>> aziende;
    for (const int n : dimensioni) {
        const QString file = cartella.filePath(QStringLiteral("azienda%1.db").arg(n));
        CreaAzienda(file, n);
        aziende.push_back(std::make_unique<Azienda>(file, n));
    }
    // The sizes and the sides in turn, so that the machine's noise weighs the same on each.
    double motore[2] = {1e18, 1e18};
    double nudo[2] = {1e18, 1e18};
    bool uguali = true;
    for (int giro = 0; giro < kGiri; ++giro) {
        for (int k = 0; k < 2; ++k) {
            double totaleMotore = 0;
            double totaleNudo = 0;
            motore[k] = std::min(motore[k], aziende[k]->Motore(saldi, totaleMotore));
            nudo[k] = std::min(nudo[k], aziende[k]->Nudo(saldi, totaleNudo));
            uguali = uguali && std::fabs(totaleMotore - totaleNudo) < 1e-6 * std::max(1.0, std::fabs(totaleNudo));
        }
    }
    for (int k = 0; k < 2; ++k) {
        std::printf(
            "%6d movimenti (%6d righe per tabella dei lotti): SaldoLotto %7.1f µs   SQL %7.1f µs   rapporto "
            "%.2f   %6.0f saldi/s\n",
            dimensioni[k], dimensioni[k] * 10, motore[k], nudo[k], motore[k] / nudo[k], 1e6 / motore[k]);
    }
    std::printf("Picco di memoria: %ld MB\n", PiccoMemoriaKb() / 1024);
    const double crescita = motore[1] / motore[0];
    std::printf("SaldoLotto per chiamata, azienda doppia su azienda semplice: %.2f (obiettivo 1.15: %s)\n", crescita,
                crescita <= 1.15 ? "rispettato" : "NON rispettato");
    std::printf("Risultati uguali: %s\n", uguali ? "sì" : "NO");
    return uguali ? 0 : 1;
}
