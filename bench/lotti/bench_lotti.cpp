// Times the balance of a lot (SaldoLotto) on a company of `movimenti` stock
// movements and on one twice as large, against the same six partial sums as
// one statement prepared once, its values bound, read by position. The lot
// rows of each movement stand in every lot table, live and staged (stock
// movements, DDTs, invoices), and a larger company has more lots, not more
// rows per lot: so the cost of a call, on either side, should not change
// between the two companies. Prints, for each size, the time per call of
// both sides, their ratio, the calls per second and the peak memory, then
// how the engine's time per call grew with the company.
//
//   bench_lotti [movimenti=2000] [saldi=5000]

#include "bench/argomentibench.h"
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
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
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

struct Misura {
    double motoreUs = 0;  // per call
    double nudoUs = 0;
    long piccoKb = 0;
    bool uguali = true;
};

Misura Misura1(const QString& file, int movimenti, int saldi)
{
    const int lotti = std::max(3, movimenti);
    Misura misura;
    misura.motoreUs = misura.nudoUs = 1e18;
    DbAzienda db;
    const QString conn = db.ApriConnessione(file);
    MenuProva menu;
    const ContestoAzienda contesto{&db, conn, db.DialettoConn(conn), &menu};
    QSqlQuery nudo(db.Database(conn));
    nudo.setForwardOnly(true);
    if (!nudo.prepare(SqlNudo())) {
        std::fprintf(stderr, "%s\n", qPrintable(nudo.lastError().text()));
        std::exit(1);
    }
    const QString magazzino = QStringLiteral("01");
    double totaleMotore = 0;
    double totaleNudo = 0;
    QElapsedTimer t;
    for (int giro = 0; giro < kGiri; ++giro) {
        totaleMotore = 0;
        t.start();
        for (int i = 0; i < saldi; ++i) {
            SaldiLotto s;
            if (!SaldoLotto(contesto, magazzino, Lotto(i, lotti), s, QString(), 0, 0, 0, QString())) std::exit(1);
            totaleMotore += s.saldo + s.totScarico;
        }
        misura.motoreUs = std::min(misura.motoreUs, double(t.nsecsElapsed()) / 1000.0 / saldi);
        totaleNudo = 0;
        t.start();
        for (int i = 0; i < saldi; ++i) {
            const IdentitaLotto l = Lotto(i, lotti);
            nudo.bindValue(QStringLiteral(":mag"), magazzino);
            nudo.bindValue(QStringLiteral(":art"), l.articolo);
            nudo.bindValue(QStringLiteral(":lotto"), l.lotto);
            nudo.bindValue(QStringLiteral(":prog"), l.nrProg);
            nudo.bindValue(QStringLiteral(":gruppo"), l.gruppo);
            nudo.bindValue(QStringLiteral(":mastro"), l.mastro);
            nudo.bindValue(QStringLiteral(":conto"), l.conto);
            if (!nudo.exec()) {
                std::fprintf(stderr, "%s\n", qPrintable(nudo.lastError().text()));
                std::exit(1);
            }
            double carico = 0;
            double scarico = 0;
            while (nudo.next()) {
                scarico += nudo.value(1).toDouble();
                carico += nudo.value(2).toDouble();
            }
            totaleNudo += (carico - scarico) + scarico;
        }
        misura.nudoUs = std::min(misura.nudoUs, double(t.nsecsElapsed()) / 1000.0 / saldi);
    }
    misura.uguali = std::fabs(totaleMotore - totaleNudo) < 1e-6 * std::max(1.0, std::fabs(totaleNudo));
    misura.piccoKb = PiccoMemoriaKb();
    nudo = QSqlQuery();
    db.ChiudiConnessione(conn);
    return misura;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<long> argomenti{2000, 5000};
    if (!LeggiArgomentiBench(argc, argv, {"movimenti", "saldi"}, argomenti)) return 2;
    QCoreApplication app(argc, argv);
    const int movimenti = int(argomenti[0]);
    const int saldi = int(argomenti[1]);
    MessaggiConsole messaggi(RispNo);
    ImpostaServizioMessaggi(&messaggi);
    QTemporaryDir cartella(QDir::tempPath() + QStringLiteral("/bench-lotti-XXXXXX"));
    std::printf("Saldi di lotto: %d chiamate, il migliore di %d giri, SQLite su disco (%s)\n", saldi, kGiri,
                qPrintable(cartella.path()));
    bool uguali = true;
    double primo = 0;
    double secondo = 0;
    for (const int n : {movimenti, 2 * movimenti}) {
        const QString file = cartella.filePath(QStringLiteral("azienda%1.db").arg(n));
        CreaAzienda(file, n);
        const Misura m = Misura1(file, n, saldi);
        uguali = uguali && m.uguali;
        (primo == 0 ? primo : secondo) = m.motoreUs;
        std::printf(
            "%6d movimenti (%6d righe per tabella dei lotti): SaldoLotto %8.1f µs   SQL %8.1f µs   rapporto "
            "%.2f   %7.0f saldi/s   picco %ld MB\n",
            n, n * 10, m.motoreUs, m.nudoUs, m.motoreUs / m.nudoUs, 1e6 / m.motoreUs, m.piccoKb / 1024);
        QFile::remove(file);
    }
    const double crescita = secondo / primo;
    std::printf("SaldoLotto per chiamata, azienda doppia su azienda semplice: %.2f (obiettivo 1.15: %s)\n", crescita,
                crescita <= 1.15 ? "rispettato" : "NON rispettato");
    std::printf("Risultati uguali: %s\n", uguali ? "sì" : "NO");
    return uguali ? 0 : 1;
}
