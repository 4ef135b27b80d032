// Times the posting run in mode "D" over a generated company (footers,
// transit entries, ledger transfer with progressives and open items, final
// update, each invoice under its journal row) against plain SQL that does
// the same work itself: per invoice it reads the header with its masters and
// the lines summed by VAT code and account, works out the registrations
// (bench/posting/contabilizzafatturasql.h), writes them into the transit
// tables, copies them into the ledger under its next numbers with their
// progressives and open items, deletes the transit rows and marks the
// invoice posted; each statement prepared once, its values bound. Both
// sides work on a copy of the same company file, opened the same way. The
// plain SQL runs twice: with the run's own commits (the journal row alone,
// the transit entry with its phases, the transfer with its phases and the
// final update), then in one transaction per invoice without the journal
// row. Prints the times of every round with their ratios, then the run's
// slowest round and, for each plain side, the round where the run took
// longest against it, the invoices per second and the peak memory. Every
// copy, of the run and of the plain SQL, must end with the contents of the
// run's first copy in every table (bench/improntetabelle.h), read after the
// timed part: a table that differs, as a wrong amount, date or account of
// any ledger row makes it, is printed and ends the bench with 1;
// "--guasto-di-prova" spoils an amount of a ledger row the run wrote, which
// the comparison must find. On SQLite, and on PostgreSQL too when
// CARDELLO_ODBC_CONNECT names a server: there it also prints the run's
// invoices a second as a fraction of those on SQLite.
//
// Round trips on PostgreSQL, counted as the statements the server logs for
// the run's connection (log_statement=all, 100 invoices, a round after the
// first): 65.4 an invoice, 19.3 of them a savepoint alone, while the
// transfer read its source with two statements, the headers by all their
// columns, posted PdcProg one statement a column moved, read each
// customer's account twice and the posting read the ledger again for the
// number of the invoice's moved registration; 57.1, 17.3 of them a
// savepoint alone, once it reads a page of headers with their rows in one
// statement by the columns it uses, posts a registration's progressives in
// one statement, reads an account once and tells the posting where it
// moved the invoice. The plain SQL makes 44.5 with the run's commits, 36.5
// in one transaction an invoice. Once each statement also carries its
// savepoint, counted at the client as the messages sent on each side's
// connection, its opening included (strace, 100 invoices, second round):
// the run 58.7 an invoice, the plain SQL 58.6 with the run's commits and
// 50.5 in one transaction; the server logs 51.7, 51.6 and 43.5 statements,
// with as many commits on the run's side as on the first plain side.
//
// Server time per call at 1,000 invoices (pg_stat_statements): the copy of a
// registration's rows into the ledger took 1,003 microseconds (346 buffers)
// while it joined the header just written, whose plan, kept from the run's
// first registrations, scanned the ledger headers for every row, and the
// claim of the transit rows, an update that changed nothing, 521 while
// leaving a second version of every row behind it under a transit number
// taken again; with the number bound and the rows locked as read, 153 and
// 70 microseconds, the copy as many buffers as the plain SQL's (66).
// Summed over a round, the run's statements now take as long to execute on
// the server as the plain SQL's (2.05-2.22 s against 1.93-2.25 s); they
// take 1.6-1.7 s to plan against 0.4-0.5 s, the statements of a step's
// outermost level going as text with their savepoints, planned each time.
// Once a read goes alone under the savepoint the last change left, and a
// write with values that goes with its savepoint's renewal runs a statement
// prepared on the server for its text (a short EXECUTE), the run's
// statements at 200 invoices plan in 175-205 ms against 263-286 ms (the
// plain SQL's 108-145 ms), the 800 phase updates of the journal rows (four
// an invoice) in 0.4 ms all told instead of 47, with 32 savepoint
// statements an invoice instead of 43. With the rows of kept statements read straight
// from the ODBC handle as well, the run's client executes 14.3 million
// instructions an invoice instead of 17.6 (callgrind, 100 invoices, the
// three rounds of the run); 12.0 million once the new rows of a transit
// entry go as one JSON value a run of rows with the same columns instead
// of a bound value a column of every row. The server inserts them as fast
// as before read as jsonb (31 ms against 29 ms per 200 invoices), where as
// json, each value sought by reading its row again, it took 122 ms.
// A registration's progressives went as one text with its keys and amounts
// written in, 16 texts of their own per 200 invoices, planned each time
// (15.4 ms per 200 invoices) and read character by character by the ODBC
// driver; bound, they are 2 statements kept prepared (0.7 ms), and the
// client's share of them falls from 1.25 to 0.77 million instructions an
// invoice. Qt's ODBC driver bound every value into buffers made anew and
// described every column again at each run of a kept statement, and made
// and freed a statement handle for every transaction command: with kept
// statements run again on their own handle and the commands on one kept
// for them, the client executes 10.1 million instructions an invoice
// instead of 11.5, with the same statements and round trips. A page of
// transit headers read each header's 18 columns again on every one of its
// rows, and Qt's driver described every column of a query written with its
// values at each run: with the header's columns read once a header and the
// later texts of a query's shape run on the handle of its first, 9.1
// million. A write first in its transaction went every time with its
// values written in, planned anew (the ledger and transit headers, the
// open items): prepared on the server as the others are, the run plans
// 1,108 statements per 200 invoices instead of 1,771, and its client
// executes 8.6 million instructions an invoice.
//
//   bench_lanciacontab [invoices=20000]

#include "bench/argomentibench.h"
#include "bench/cartellabench.h"
#include "bench/improntetabelle.h"
#include "bench/misurabench.h"
#include "bench/piccomemoria.h"
#include "bench/posting/anagrafichecontabsql.h"
#include "bench/posting/aziendacontabbench.h"
#include "bench/posting/contabilizzafatturasql.h"
#include "bench/posting/istruzionesql.h"
#include "bench/posting/letturafatturasql.h"
#include "bench/posting/scritturatransitosql.h"
#include "bench/posting/trasferimentofatturasql.h"
#include "bench/purge/aziendebench.h"
#include "engines/posting/sccontabfat.h"
#include "frame/messages/servizio_messaggi.h"
#include "platform/data/dbazienda.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/errore.h"
#include "tests/support/messaggiconsole.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Wall-clock and processor seconds of a timed part.
struct Tempi {
    double secondi = 0;
    double cpu = 0;
};

// The plain SQL of the posting: every statement prepared once, its values
// bound, the masters read once.
class SqlPiano {
public:
    SqlPiano(CopiaAziendaBench& a, QSqlDatabase& db, bool transazioniDelRun)
        : m_db(db),
          m_transazioniDelRun(transazioniDelRun),
          m_anagrafiche(LeggiAnagraficheContabSql(db, a.menu)),
          m_lettura(db, m_anagrafiche),
          m_transito(db),
          m_trasferimento(db, a.db, a.conn),
          m_testata(db, QStringLiteral(
                            "UPDATE FatTest SET Stato = 'C', AnnoCont = ?, NumCont = ? WHERE Anno = ? AND NumRif = ?")),
          m_blocca(db, QStringLiteral("INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione) VALUES "
                                      "('F', ?, ?, 'bench', '0', '4')")),
          m_fase(db, QStringLiteral("UPDATE LockGest SET Stato = ? WHERE Tipo = 'F' AND Anno = ? AND NumReg = ?")),
          m_sblocca(db, QStringLiteral("DELETE FROM LockGest WHERE Tipo = 'F' AND Anno = ? AND NumReg = ?"))
    {
    }

    // The invoices to post, printed and dated up to `finoA`, in the order the
    // run takes them (the ledger numbers follow it).
    std::vector<std::pair<int, long>> DaContabilizzare(const QDate& finoA)
    {
        IstruzioneSql selezione(m_db, QStringLiteral("SELECT Anno, NumRif FROM FatTest WHERE Stato = 'S' AND "
                                                     "DataDoc <= ? ORDER BY DataDoc, PreDoc, NumDoc"));
        QSqlQuery& q = selezione.Esegui({finoA});
        std::vector<std::pair<int, long>> fatture;
        while (q.next()) fatture.emplace_back(q.value(0).toInt(), static_cast<long>(q.value(1).toLongLong()));
        return fatture;
    }

    // One invoice: with the run's commits (its journal row taken alone, then
    // the transit entry with its phases, then the transfer with its phases,
    // the final update and the row's deletion), or in one transaction
    // without the journal row.
    void Fattura(int anno, long numRif)
    {
        const QVariantList chiave{anno, static_cast<qlonglong>(numRif)};
        if (m_transazioniDelRun) m_blocca.Esegui(chiave);
        m_db.transaction();
        if (!m_lettura.Testata(anno, numRif, m_fattura))
            throw ErroreRuntime(0, QStringLiteral("Fattura %1/%2 non trovata dall'SQL piano").arg(anno).arg(numRif));
        m_lettura.Righe(anno, numRif, m_fattura);
        Fase("1", chiave);
        const ContabilizzazioneSql c = ContabilizzaFatturaSql(m_fattura, m_anagrafiche);
        const long primaTransito = m_transito.ProssimoNumero(anno);
        long numReg = primaTransito;
        for (const RegistrazioneSql& r : c.registrazioni) m_transito.Scrivi(m_fattura.testata, r, numReg++);
        Fase("2", chiave);
        if (m_transazioniDelRun) {
            m_db.commit();
            m_db.transaction();
        }
        Fase("3", chiave);
        const long primaLibro = m_trasferimento.ProssimoNumero();
        for (size_t i = 0; i < c.registrazioni.size(); ++i) {
            const long transito = primaTransito + static_cast<long>(i);
            const long libro = primaLibro + static_cast<long>(i);
            m_trasferimento.Trasferisci(anno, transito, libro);
            const TestataFatturaSql& t = m_fattura.testata;
            if (c.registrazioni[i].principale && !t.incassoAutomatico && !t.pagamento.toString().isEmpty())
                m_trasferimento.Scadenze(anno, transito, libro, t.pagamento.toString(), t.data, c.daPagare, t.esclusi);
            m_trasferimento.CancellaRighe(anno, transito);
        }
        m_trasferimento.CancellaTestate(anno, primaTransito, numReg - 1);
        Fase("4", chiave);
        m_testata.Esegui({anno, static_cast<qlonglong>(primaLibro), anno, static_cast<qlonglong>(numRif)});
        if (m_transazioniDelRun) m_sblocca.Esegui(chiave);
        m_db.commit();
    }

private:
    void Fase(const char* stato, const QVariantList& chiave)
    {
        if (m_transazioniDelRun) m_fase.Esegui(QVariantList{QString::fromLatin1(stato)} + chiave);
    }

    QSqlDatabase& m_db;
    bool m_transazioniDelRun;
    const AnagraficheContabSql m_anagrafiche;
    LetturaFatturaSql m_lettura;
    ScritturaTransitoSql m_transito;
    TrasferimentoFatturaSql m_trasferimento;
    IstruzioneSql m_testata, m_blocca, m_fase, m_sblocca;
    FatturaSql m_fattura;
};

// The plain SQL's posting of every invoice on a copy of the company; returns
// the time spent. `piccoKb` receives the peak memory of the timed part,
// `confronta` compares the copy's tables once it is over, while the copy is open.
Tempi Ripeti(AziendaBench& azienda, int fatture, bool transazioniDelRun,
             const std::function<void(DbAzienda&, const QString&)>& confronta, long& piccoKb)
{
    CopiaAziendaBench a(azienda, QStringLiteral("sql"));
    QSqlDatabase sql = a.db.Database(a.conn);
    SqlPiano piano(a, sql, transazioniDelRun);
    const PiccoMemoria picco;
    QElapsedTimer orologio;
    orologio.start();
    const double cpu = TempoCpu();
    const std::vector<std::pair<int, long>> selezione = piano.DaContabilizzare(QDate(2024, 12, 31));
    if (selezione.size() != static_cast<size_t>(fatture))
        throw ErroreRuntime(0, QStringLiteral("L'SQL piano trova %1 fatture da contabilizzare invece di %2")
                                   .arg(selezione.size())
                                   .arg(fatture));
    for (const auto& [anno, numRif] : selezione) piano.Fattura(anno, numRif);
    const Tempi tempi{orologio.elapsed() / 1000.0, TempoCpu() - cpu};
    piccoKb = picco.PiccoKb();
    confronta(a.db, a.conn);
    return tempi;
}

// The run and both plain SQL sides on one engine's company; returns the
// invoices a second of the run. On PostgreSQL also prints their fraction of
// those on SQLite (`alSecondoSqlite`, from the same process).
double Confronta(AziendaBench& azienda, int fatture, double alSecondoSqlite)
{
    std::printf("%s: %d fatture da 10 righe e 2 spese\n", qPrintable(azienda.Motore()), fatture);
    std::fflush(stdout);
    azienda.CreaCon([&](DbAzienda& db, const QString& conn) {
        QSqlDatabase sql = db.Database(conn);
        ScriviAziendaContabBench(sql, fatture);
    });
    // Every side three times, each on a fresh copy, the sides taking turns so
    // that a change in the machine's load weighs on all of them alike. The
    // run's first copy gives the rows every other copy must end with.
    QList<Tempi> run;
    long piccoRunKb = 0;
    ConfrontoCopie contenuti(QStringLiteral("prima corsa di LanciaContab"));
    const auto corsaLavoro = [&] {
        CopiaAziendaBench a(azienda, QStringLiteral("lavoro"));
        a.menu.parametri.insert(QStringLiteral("Fat.ContFatt"), QStringLiteral("D"));
        scContabFat contab({&a.db, a.conn, a.db.DialettoConn(a.conn), &a.menu});
        contab.otFinoAData = QDate(2024, 12, 31);
        AvanzamentoNullo avanzamento;
        const PiccoMemoria picco;
        QElapsedTimer orologio;
        orologio.start();
        const double cpu = TempoCpu();
        contab.LanciaContab(avanzamento);
        const Tempi corsa{orologio.elapsed() / 1000.0, TempoCpu() - cpu};
        piccoRunKb = std::max(piccoRunKb, picco.PiccoKb());
        GuastaImportoDiProva(a.db, a.conn, QStringLiteral("MovPnDett"), QStringLiteral("Importo"),
                             QStringLiteral("RigReg = 1"));
        contenuti.Confronta(QStringLiteral("LanciaContab, giro %1").arg(run.size() + 1), a.db, a.conn);
        run.append(corsa);
    };
    corsaLavoro();

    long piccoSqlKb = 0;
    const auto replica = [&](bool transazioniDelRun, QList<Tempi>& tempi) {
        long piccoKb = 0;
        const QString cosa =
            QStringLiteral("SQL piano, %1, giro %2")
                .arg(transazioniDelRun ? QStringLiteral("commit del run") : QStringLiteral("una transazione a fattura"))
                .arg(tempi.size() + 1);
        tempi.append(Ripeti(
            azienda, fatture, transazioniDelRun,
            [&](DbAzienda& db, const QString& conn) { contenuti.Confronta(cosa, db, conn); }, piccoKb));
        piccoSqlKb = std::max(piccoSqlKb, piccoKb);
    };
    QList<Tempi> stesse, unaPerFattura;
    for (int giro = 0; giro < kGiriBench; ++giro) {
        if (giro > 0) corsaLavoro();
        replica(true, stesse);
        replica(false, unaPerFattura);
    }
    const auto secondi = [](const QList<Tempi>& tempi) {
        QList<double> s;
        for (const Tempi& t : tempi) s.append(t.secondi);
        return s;
    };
    const auto rapporto = [](const Tempi& lavoro, const Tempi& sql) {
        return QStringLiteral("%1 (cpu %2)")
            .arg(sql.secondi > 0 ? lavoro.secondi / sql.secondi : 0.0, 0, 'f', 2)
            .arg(sql.cpu > 0 ? lavoro.cpu / sql.cpu : 0.0, 0, 'f', 2);
    };
    for (qsizetype g = 0; g < run.size(); ++g) {
        std::printf(
            "  giro %lld: LanciaContab %.2f s (cpu %.2f s); SQL piano, commit del run %.2f s (cpu %.2f s), "
            "rapporto %s; una transazione a fattura %.2f s (cpu %.2f s), rapporto %s\n",
            static_cast<long long>(g + 1), run[g].secondi, run[g].cpu, stesse[g].secondi, stesse[g].cpu,
            qPrintable(rapporto(run[g], stesse[g])), unaPerFattura[g].secondi, unaPerFattura[g].cpu,
            qPrintable(rapporto(run[g], unaPerFattura[g])));
    }
    // The run's slowest round, and a plain side's line from the round where the run took longest against it.
    const Tempi lento = *std::max_element(run.cbegin(), run.cend(),
                                          [](const Tempi& a, const Tempi& b) { return a.secondi < b.secondi; });
    const auto riga = [&](const char* nome, const QList<Tempi>& sql) {
        const qsizetype g = GiroPeggiore(secondi(run), secondi(sql));
        std::printf("  %-39s %9.2f s (cpu %7.2f s)  %s (cpu %.2f), giro %lld\n", nome, sql[g].secondi, sql[g].cpu,
                    qPrintable(TestoRapporto(run[g].secondi, sql[g].secondi, fatture)), run[g].cpu / sql[g].cpu,
                    static_cast<long long>(g + 1));
    };

    const double alSecondo = DocumentiAlSecondo(fatture, lento.secondi);
    std::printf("  LanciaContab modo D, giro più lento:    %9.2f s (cpu %7.2f s), %.0f fatture/s\n", lento.secondi,
                lento.cpu, alSecondo);
    riga("SQL piano, commit del run:", stesse);
    riga("SQL piano, una transazione a fattura:", unaPerFattura);
    std::printf("  contenuto: in ogni copia e in ognuna delle %lld tabelle quello della prima corsa: %s\n",
                static_cast<long long>(contenuti.Riferimento().Tabelle().size()),
                contenuti.Uguali() ? "uguale" : "NO, vedi sopra");
    std::printf("  Picco di memoria della parte misurata: LanciaContab %.1f MB, SQL piano %.1f MB\n",
                piccoRunKb / 1024.0, piccoSqlKb / 1024.0);
    if (azienda.DialettoAzienda() != Dialetto::Sqlite && alSecondoSqlite > 0)
        std::printf("  fatture al secondo: %.2f di quelle su SQLite (almeno 0,25)\n", alSecondo / alSecondoSqlite);
    std::fflush(stdout);
    return alSecondo;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<long> argomenti{20000};
    if (const auto uscita =
            LeggiArgomentiBench(argc, argv,
                                "Contabilizzazione delle fatture (modo D) contro l'SQL piano che "
                                "calcola e scrive le stesse righe.",
                                {"fatture"}, argomenti, MotoriBench::SqliteEPostgres, 0,
                                "aumenta di 1 l'importo di una riga di prima nota che il run ha scritto"))
        return *uscita;
    QCoreApplication app(argc, argv);
    const int fatture = int(argomenti[0]);
    MessaggiConsole messaggi;
    ImpostaServizioMessaggi(&messaggi);
    int uscita = 0;
    try {
        const double alSecondoSqlite = SuSqliteBench() ? Confronta(*AziendaSqlite(), fatture, 0) : 0;
        const QString server = ServerBench();
        if (!server.isEmpty()) Confronta(*AziendaPostgres(server), fatture, alSecondoSqlite);
    } catch (const ErroreRuntime& e) {
        std::fprintf(stderr, "Errore(%ld): %s\n", e.numero(), qPrintable(e.descrizione()));
        uscita = 1;
    }
    ImpostaServizioMessaggi(nullptr);
    return uscita != 0 ? uscita : EsitoBench();
}
