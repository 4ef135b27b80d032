// Times the ledger transfer and the un-posting on a generated SQLite company
// against the plain SQL that does the same work, one transaction per
// registration or invoice, and prints both times, their ratio and the peak
// memory of the process.
//
//   bench_ledger [registrations to transfer (50000)] [invoices to un-post (5000), 0 none] [--memoria]
//
// The company files go to a temporary folder on disk, or in memory with
// --memoria (bench/cartellabench.h): on disk the commits weigh, in memory
// the work of the processor alone shows. Each run goes three
// times, in turn with its plain SQL, and the best time of each side counts;
// the worst is printed beside it.

#include "bench/argomentibench.h"
#include "bench/cartellabench.h"
#include "bench/ledger/ratesql.h"
#include "bench/ledger/trasferimentosql.h"
#include "bench/misurabench.h"
#include "engines/ledger/contabmovpn.h"
#include "engines/ledger/scdecontabfat.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/core/globali.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/utilcomuni.h"
#include "schema/schema.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/copiaaziendaaperta.h"
#include "tests/support/menuprova.h"
#include "tests/support/primopulsante.h"
#include "tools/demogen/transitodemo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sys/resource.h>

namespace {

constexpr int kAnno = 2026;

long PiccoMemoriaKb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

// The plain SQL of the un-posting, with the work the run must do around the
// reversal: per invoice, one transaction for its lock row, the check of its
// registrations (in transit, printed) and of its paid open items, a child
// lock per registration and the phase; then one transaction for the
// progressives taken back, the registrations and open items deleted, the
// header reset and the lock rows deleted.
void DecontabilizzazioneSql(Copia& c, long fatture)
{
    const QString conto = QStringLiteral(
        "d.TipoPartita = PdcProg.PartTipo AND d.GruppoPartita = PdcProg.CoPartGruppo AND d.MastroPartita ="
        " PdcProg.CoPartMastro AND d.ContoPartita = PdcProg.CoPartConto AND d.Anno = %1 AND d.NumReg = %2");
    const QString blocco = QStringLiteral(
        "INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Ora, Gestione, PadreTipo, PadreAnno, PadreNumReg)"
        " VALUES ('%1', %2, %3, 'BENCH', '0', '%4', '7', %5, %6, %7)");
    const QString ora = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (long f : c.Numeri(QStringLiteral("SELECT NumRif FROM FatTest WHERE Anno = %1 AND Stato = 'C' AND NumRif <= %2")
                               .arg(kAnno)
                               .arg(fatture))) {
        const QString fattura = QStringLiteral(" WHERE AnnoFat = %1 AND NumRifFat = %2").arg(kAnno).arg(f);
        c.db.BeginTrans(c.conn);
        c.Esegui(blocco.arg(QStringLiteral("F"))
                     .arg(kAnno)
                     .arg(f)
                     .arg(ora, QStringLiteral("Null"), QStringLiteral("Null"), QStringLiteral("Null")));
        c.Numeri(QStringLiteral("SELECT NumReg FROM MovPnTesFatt") + fattura);
        const QList<long> registrazioni =
            c.Numeri(QStringLiteral("SELECT NumReg FROM MovPnTes") + fattura
                     + QStringLiteral(" AND StatoGio IS NULL AND StatoIva IS NULL ORDER BY Anno, NumReg"));
        for (long r : registrazioni)
            c.Numero(QStringLiteral("SELECT COUNT(*) FROM Scadenze WHERE AnnoReg = %1 AND NumReg = %2 AND"
                                    " (COALESCE(NumRegPag, 0) <> 0 OR DataRegPag IS NOT NULL OR COALESCE(NumDist, 0)"
                                    " <> 0 OR DataDist IS NOT NULL)")
                         .arg(kAnno)
                         .arg(r));
        for (long r : registrazioni)
            c.Esegui(blocco.arg(QStringLiteral("C"))
                         .arg(kAnno)
                         .arg(r)
                         .arg(ora, QStringLiteral("'F'"), QString::number(kAnno), QString::number(f)));
        c.Esegui(QStringLiteral("UPDATE LockGest SET Stato = '9' WHERE Tipo = 'F' AND Anno = %1 AND NumReg = %2")
                     .arg(kAnno)
                     .arg(f));
        c.db.CommitTrans(c.conn);
        c.db.BeginTrans(c.conn);
        for (long r : registrazioni) {
            const QString righe = conto.arg(kAnno).arg(r);
            c.Esegui(QStringLiteral(
                         "UPDATE PdcProg SET ProgrDare = ROUND(ProgrDare - COALESCE((SELECT SUM(d.Importo) FROM"
                         " MovPnDett d WHERE d.DareAvere = 'D' AND %1), 0), 2), ProgrAvere = ROUND(ProgrAvere -"
                         " COALESCE((SELECT SUM(d.Importo) FROM MovPnDett d WHERE d.DareAvere <> 'D' AND %1), 0), 2)"
                         " WHERE EXISTS (SELECT 1 FROM MovPnDett d WHERE %1)")
                         .arg(righe));
            for (const char* tabella : {"MovPnIva", "MovPnDett", "MovPnTes"})
                c.Esegui(QStringLiteral("DELETE FROM %1 WHERE Anno = %2 AND NumReg = %3")
                             .arg(QLatin1String(tabella))
                             .arg(kAnno)
                             .arg(r));
            c.Esegui(QStringLiteral("DELETE FROM Scadenze WHERE AnnoReg = %1 AND NumReg = %2").arg(kAnno).arg(r));
        }
        c.Esegui(
            QStringLiteral("UPDATE FatTest SET Stato = 'S', AnnoCont = 0, NumCont = 0 WHERE Anno = %1 AND NumRif = %2")
                .arg(kAnno)
                .arg(f));
        c.Esegui(QStringLiteral("DELETE FROM LockGest WHERE PadreTipo = 'F' AND PadreAnno = %1 AND PadreNumReg = %2"
                                " AND Tipo = 'C'")
                     .arg(kAnno)
                     .arg(f));
        c.Esegui(
            QStringLiteral("DELETE FROM LockGest WHERE Tipo = 'F' AND Anno = %1 AND NumReg = %2").arg(kAnno).arg(f));
        c.db.CommitTrans(c.conn);
    }
}

double Cronometra(const std::function<void()>& lavoro)
{
    QElapsedTimer t;
    t.start();
    lavoro();
    return t.elapsed() / 1000.0;
}

// Each run is timed this many times.
constexpr int kGiri = 3;

void Stampa(const char* cosa, const Estremi& motore, const Estremi& sql, double documenti)
{
    std::printf(
        "%-16s motore %8.2f s   SQL %8.2f s   %s   (il migliore di %d giri; i peggiori %.2f e %.2f s)   "
        "picco memoria %ld kB\n",
        cosa, motore.migliore, sql.migliore, qPrintable(TestoRapporto(motore.migliore, sql.migliore, documenti)), kGiri,
        motore.peggiore, sql.peggiore, PiccoMemoriaKb());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    ArgomentiBench argomenti(
        QStringLiteral("Trasferimento in contabilità e decontabilizzazione contro l'SQL semplice dello stesso lavoro."),
        {{QStringLiteral("registrazioni da trasferire"), QStringLiteral("50000")},
         {QStringLiteral("fatture da decontabilizzare, 0 nessuna"), QStringLiteral("5000"),
          ArgomentoBench::Tipo::NumeroOZero}});
    if (const auto uscita = argomenti.Leggi(argc, argv)) return *uscita;
    QCoreApplication app(argc, argv);
    const int registrazioni = int(argomenti.Numero(0));
    const long fatture = argomenti.Numero(1);
    QTemporaryDir cartella(ModelloCartellaBench(QStringLiteral("bench_ledger")));
    const QString base = cartella.filePath(QStringLiteral("base.db"));
    QElapsedTimer generazione;
    generazione.start();
    {
        QFile(base).open(QIODevice::WriteOnly);
        DbAzienda db;
        const QString conn = db.ApriConnessione(base);
        {
            QSqlDatabase sql = db.Database(conn);
            ApplicaSchemaAzienda(sql, Dialetto::Sqlite);
            PreparaAziendaTransito(sql, Dialetto::Sqlite, kAnno, registrazioni);
        }
        db.ChiudiConnessione(conn);
    }
    MenuProva menu;
    InstallaMenuBench(menu, kAnno, QStringLiteral("N"));
    PrimoPulsante silenzio;
    ImpostaServizioMessaggi(&silenzio);
    std::printf("SQLite in %s, %d registrazioni in transito, %ld fatture da decontabilizzare\n",
                qPrintable(cartella.path()), registrazioni, fatture);
    std::printf("azienda generata in %.1f s, picco memoria %ld kB\n", generazione.elapsed() / 1000.0, PiccoMemoriaKb());
    std::fflush(stdout);

    const QString trasferita = cartella.filePath(QStringLiteral("trasferita.db"));
    // Engine and plain SQL run in turn on fresh copies, three times each: the
    // best time of each side counts, what the machine's other work adds to a
    // run left out.
    Estremi motore;
    Estremi sql;
    for (int giro = 0; giro < kGiri; ++giro) {
        {
            Copia c(base, cartella.filePath(QStringLiteral("motore.db")));
            motore.Conta(Cronometra([&c] {
                ArgContabMovPn a;
                a.piAnno = kAnno;
                ContabMovPn(c.Contesto(), a);
                if (a.piNerr) DifettoBench(a.psErr);
            }));
            if (!CopiaAziendaAperta(c.db, c.conn, trasferita)) {
                std::fprintf(stderr, "Copia della societa' trasferita non riuscita: %s\n", qPrintable(trasferita));
                return 1;
            }
        }
        {
            Copia c(base, cartella.filePath(QStringLiteral("sql.db")));
            sql.Conta(Cronometra([&] { TrasferimentoSql(c, kAnno); }));
        }
    }
    Stampa("trasferimento", motore, sql, registrazioni);

    // No invoice bound would un-post them all: 0 leaves the un-posting out.
    if (fatture > 0) {
        motore = {};
        sql = {};
        for (int giro = 0; giro < kGiri; ++giro) {
            {
                Copia c(trasferita, cartella.filePath(QStringLiteral("motore.db")));
                motore.Conta(Cronometra([&] {
                    AvanzamentoNullo avanzamento;
                    scDeContabFat run(avanzamento, c.Contesto());
                    run.oiAnno = kAnno;
                    run.olNumRifA = fatture;
                    run.LanciaDeContab();
                }));
            }
            {
                Copia c(trasferita, cartella.filePath(QStringLiteral("sql.db")));
                sql.Conta(Cronometra([&] { DecontabilizzazioneSql(c, fatture); }));
            }
        }
        Stampa("decontabilizzo", motore, sql, fatture);
    }
    ImpostaServizioMessaggi(nullptr);
    ggMenuClient = nullptr;
    return EsitoBench();
}
