// Times the posting run in mode "D" over a generated company (footers,
// transit entries, ledger transfer with progressives and open items, final
// update, each invoice under its journal row) against plain SQL that reads
// each invoice's rows and writes the rows the run wrote, captured from it:
// transit rows, ledger rows, progressive upserts, open items, transit
// deletes, the invoice header; each statement prepared once, its values
// bound, the rows read by index. Both sides work on a copy of the same
// company file, opened the same way. The plain SQL runs twice: with the
// run's own commits (the journal row alone, the transit entry with its
// phases, the transfer with its phases and the final update), then in one
// transaction per invoice without the journal row. Prints the times of
// every round with their ratios, then the run's slowest round and, for each
// plain side, the round where the run took longest against it, the invoices
// per second and the peak memory. Every copy, of the run and of the plain
// SQL, must end with the contents of the run's first copy in every table
// (bench/improntetabelle.h), read after the timed part: a table that
// differs is printed and ends the bench with 1. The plain SQL replays the
// ledger rows the run wrote, but works out the progressives, the invoices'
// marks and the journal rows itself; "--guasto-di-prova" spoils a
// progressive the run wrote, which the comparison must find. On SQLite, and on
// PostgreSQL too when CARDELLO_ODBC_CONNECT names a server: there it also
// prints the run's invoices a second as a fraction of those on SQLite.
//
//   bench_lanciacontab [invoices=20000]

#include "bench/argomentibench.h"
#include "bench/cartellabench.h"
#include "bench/improntetabelle.h"
#include "bench/misurabench.h"
#include "bench/piccomemoria.h"
#include "bench/posting/aziendacontabbench.h"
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
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kFetta = 500;  // invoices captured at a time, to keep the memory flat

// Wall-clock and processor seconds of a timed part.
struct Tempi {
    double secondi = 0;
    double cpu = 0;
};

// A row to add: the prepared statement of its table and the values in its column order.
struct Riga {
    int tabella = 0;
    QVariantList valori;
};

// What the run wrote for one ledger registration of an invoice.
struct Registrazione {
    qlonglong numReg = 0;
    std::vector<Riga> transito;       // its rows as the transit entry wrote them
    std::vector<Riga> libro;          // its rows in the ledger and its open items
    std::vector<QVariantList> saldi;  // the progressives: type, group, ledger, account, debit, credit, date
};

// What the run read and wrote for one invoice.
struct Fattura {
    int numRif = 0;
    std::vector<Registrazione> registrazioni;
    int annoCont = 0;
    qlonglong numCont = 0;
};

// The tables the plain SQL writes whole rows into, each with the ledger
// table its rows are captured from.
struct Tabella {
    const char* nome;
    const char* sorgente;
};
constexpr Tabella kTabelle[] = {
    {"MovPnTesFatt", "MovPnTes"}, {"MovPnDettFatt", "MovPnDett"}, {"MovPnIvaFatt", "MovPnIva"},
    {"MovPnTes", "MovPnTes"},     {"MovPnDett", "MovPnDett"},     {"MovPnIva", "MovPnIva"},
    {"Scadenze", "Scadenze"},
};
enum { TesFatt, DettFatt, IvaFatt, Tes, Dett, Iva, Scad };

// The columns each table takes: those of its source that it has too, in
// the source's order.
std::vector<QStringList> Colonne(const QSqlDatabase& rif, const QSqlDatabase& destinazione)
{
    std::vector<QStringList> colonne;
    for (const Tabella& t : kTabelle) {
        const QSqlRecord sorgente = rif.record(QLatin1String(t.sorgente));
        const QSqlRecord proprie = destinazione.record(QLatin1String(t.nome));
        QStringList c;
        for (int i = 0; i < sorgente.count(); ++i)
            if (proprie.contains(sorgente.fieldName(i))) c << sorgente.fieldName(i);
        colonne.push_back(c);
    }
    return colonne;
}

// The values of `colonne` from a query's current row, read by the indexes
// found once in its record.
class Lettore {
public:
    Lettore(const QSqlRecord& record, const QStringList& colonne)
    {
        for (const QString& c : colonne) m_indici.push_back(record.indexOf(c));
    }
    QVariantList Valori(const QSqlQuery& q) const
    {
        QVariantList valori;
        valori.reserve(static_cast<qsizetype>(m_indici.size()));
        for (int i : m_indici) valori << q.value(i);
        return valori;
    }

private:
    std::vector<int> m_indici;
};

// The invoices da..a as the run left them in the reference company.
std::vector<Fattura> Cattura(QSqlDatabase& rif, const std::vector<QStringList>& colonne, int da, int a)
{
    std::vector<Fattura> fatture(static_cast<size_t>(a - da + 1));
    std::map<qlonglong, std::pair<int, size_t>> perNumero;  // ledger number -> invoice, registration
    const auto fattura = [&](int numRif) -> Fattura& { return fatture[static_cast<size_t>(numRif - da)]; };
    const QString intervallo = QStringLiteral(" t.AnnoFat = 2024 AND t.NumRifFat BETWEEN %1 AND %2").arg(da).arg(a);
    QSqlQuery q(rif);
    q.setForwardOnly(true);
    q.exec(QStringLiteral("SELECT t.NumRifFat AS Fattura, t.* FROM MovPnTes t WHERE") + intervallo
           + QStringLiteral(" ORDER BY t.NumReg"));
    {
        const Lettore transito(q.record(), colonne[TesFatt]), libro(q.record(), colonne[Tes]);
        const int numero = q.record().indexOf(QStringLiteral("NumReg"));
        while (q.next()) {
            Fattura& f = fattura(q.value(0).toInt());
            f.numRif = q.value(0).toInt();
            Registrazione r;
            r.numReg = q.value(numero).toLongLong();
            r.transito.push_back({TesFatt, transito.Valori(q)});
            r.libro.push_back({Tes, libro.Valori(q)});
            perNumero[r.numReg] = {f.numRif, f.registrazioni.size()};
            f.registrazioni.push_back(r);
        }
    }
    const auto registrazione = [&](qlonglong numReg) -> Registrazione& {
        const auto& [numRif, indice] = perNumero.at(numReg);
        return fattura(numRif).registrazioni[indice];
    };
    const QString join = QStringLiteral(" x JOIN MovPnTes t ON t.Anno = x.Anno AND t.NumReg = x.NumReg WHERE");
    q.exec(QStringLiteral("SELECT t.NumReg AS Numero, t.DataReg AS DataTes, x.* FROM MovPnDett") + join + intervallo
           + QStringLiteral(" ORDER BY x.NumReg, x.RigReg"));
    {
        const QSqlRecord record = q.record();
        const Lettore transito(record, colonne[DettFatt]), libro(record, colonne[Dett]);
        const int dareAvere = record.indexOf(QStringLiteral("DareAvere")),
                  importo = record.indexOf(QStringLiteral("Importo")),
                  tipo = record.indexOf(QStringLiteral("TipoPartita")),
                  gruppo = record.indexOf(QStringLiteral("GruppoPartita")),
                  mastro = record.indexOf(QStringLiteral("MastroPartita")),
                  conto = record.indexOf(QStringLiteral("ContoPartita"));
        while (q.next()) {
            Registrazione& r = registrazione(q.value(0).toLongLong());
            r.transito.push_back({DettFatt, transito.Valori(q)});
            r.libro.push_back({Dett, libro.Valori(q)});
            const bool dare = q.value(dareAvere).toString() == u"D";
            const QVariant zero = 0.0;
            r.saldi.push_back({q.value(tipo), q.value(gruppo), q.value(mastro), q.value(conto),
                               dare ? q.value(importo) : zero, dare ? zero : q.value(importo), q.value(1)});
        }
    }
    q.exec(QStringLiteral("SELECT t.NumReg AS Numero, x.* FROM MovPnIva") + join + intervallo);
    {
        const Lettore transito(q.record(), colonne[IvaFatt]), libro(q.record(), colonne[Iva]);
        while (q.next()) {
            Registrazione& r = registrazione(q.value(0).toLongLong());
            r.transito.push_back({IvaFatt, transito.Valori(q)});
            r.libro.push_back({Iva, libro.Valori(q)});
        }
    }
    q.exec(QStringLiteral("SELECT t.NumReg AS Numero, x.* FROM Scadenze x JOIN MovPnTes t ON t.Anno = x.AnnoReg AND "
                          "t.NumReg = x.NumReg WHERE")
           + intervallo);
    {
        const Lettore scadenze(q.record(), colonne[Scad]);
        while (q.next()) registrazione(q.value(0).toLongLong()).libro.push_back({Scad, scadenze.Valori(q)});
    }
    q.exec(
        QStringLiteral("SELECT NumRif, AnnoCont, NumCont FROM FatTest WHERE Anno = 2024 AND NumRif BETWEEN %1 AND %2")
            .arg(da)
            .arg(a));
    while (q.next()) {
        Fattura& f = fattura(q.value(0).toInt());
        f.annoCont = q.value(1).toInt();
        f.numCont = q.value(2).toLongLong();
    }
    return fatture;
}

// The plain SQL of the posting: every statement prepared once, its values
// bound, the rows read by index.
class SqlPiano {
public:
    SqlPiano(QSqlDatabase& db, const std::vector<QStringList>& colonne, bool transazioniDelRun)
        : m_db(db), m_transazioniDelRun(transazioniDelRun)
    {
        for (size_t i = 0; i < colonne.size(); ++i) {
            const QStringList segnaposti(colonne[i].size(), QStringLiteral("?"));
            m_inserimenti.push_back(
                Prepara(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(QLatin1String(kTabelle[i].nome), colonne[i].join(u','), segnaposti.join(u','))));
        }
        m_saldo = Prepara(QStringLiteral(
            "INSERT INTO PdcProg (Anno, PartTipo, CoPartGruppo, CoPartMastro, CoPartConto, SaldoIniziale, ProgrDare, "
            "ProgrAvere, UltAgg) VALUES (2024, ?, ?, ?, ?, 0, ?, ?, ?) ON CONFLICT (Anno, PartTipo, CoPartGruppo, "
            "CoPartMastro, CoPartConto) DO UPDATE SET ProgrDare = ROUND(COALESCE(PdcProg.ProgrDare, 0) + "
            "excluded.ProgrDare, 2), ProgrAvere = ROUND(COALESCE(PdcProg.ProgrAvere, 0) + excluded.ProgrAvere, 2), "
            "UltAgg = CASE WHEN PdcProg.UltAgg IS NULL OR PdcProg.UltAgg < excluded.UltAgg THEN excluded.UltAgg ELSE "
            "PdcProg.UltAgg END"));
        const QString registrazione = QStringLiteral(" WHERE Anno = 2024 AND NumReg = ?");
        m_cancellaRighe = Prepara(QStringLiteral("DELETE FROM MovPnDettFatt") + registrazione);
        m_cancellaIva = Prepara(QStringLiteral("DELETE FROM MovPnIvaFatt") + registrazione);
        m_cancellaTestata = Prepara(QStringLiteral("DELETE FROM MovPnTesFatt") + registrazione);
        m_testata = Prepara(QStringLiteral(
            "UPDATE FatTest SET Stato = 'C', AnnoCont = ?, NumCont = ? WHERE Anno = 2024 AND NumRif = ?"));
        const QString lock = QStringLiteral(" WHERE Tipo = 'F' AND Anno = 2024 AND NumReg = ?");
        m_blocca =
            Prepara(QStringLiteral("INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione) VALUES "
                                   "('F', 2024, ?, 'bench', '0', '4')"));
        m_fase = Prepara(QStringLiteral("UPDATE LockGest SET Stato = ?") + lock);
        m_sblocca = Prepara(QStringLiteral("DELETE FROM LockGest") + lock);
        const QString fattura = QStringLiteral(" WHERE Anno = 2024 AND NumRif = ?");
        m_letture.push_back(Prepara(
            QStringLiteral("SELECT FatTest.*, FattDocumenti.*, Monete.*, PianoConti.*, Pagamenti.* FROM FatTest "
                           "LEFT JOIN FattDocumenti ON FatTest.FattDocumento = FattDocumenti.FattDocumento "
                           "LEFT JOIN Monete ON FatTest.Moneta = Monete.Moneta "
                           "LEFT JOIN PianoConti ON FatTest.GruppoCli = PianoConti.Gruppo AND FatTest.MastroCli = "
                           "PianoConti.Mastro AND FatTest.ContoCli = PianoConti.Conto "
                           "LEFT JOIN Pagamenti ON FatTest.Pagamento = Pagamenti.Pagamento WHERE FatTest.Anno = 2024 "
                           "AND FatTest.NumRif = ?")));
        m_letture.push_back(Prepara(QStringLiteral("SELECT * FROM FatDett") + fattura));
        m_letture.push_back(Prepara(QStringLiteral("SELECT * FROM FatSpese") + fattura));
    }

    // One invoice: with the run's commits (its journal row taken alone, then
    // the transit entry with its phases, then the transfer with its phases,
    // the final update and the row's deletion), or in one transaction
    // without the journal row.
    void Fattura(const ::Fattura& f)
    {
        if (m_transazioniDelRun) {
            Esegui(*m_blocca, {f.numRif});
            m_db.transaction();
        } else {
            m_db.transaction();
        }
        Leggi(f.numRif);
        Fase("1", f.numRif);
        for (const Registrazione& r : f.registrazioni)
            for (const Riga& riga : r.transito) Esegui(*m_inserimenti[static_cast<size_t>(riga.tabella)], riga.valori);
        Fase("2", f.numRif);
        if (m_transazioniDelRun) {
            m_db.commit();
            m_db.transaction();
        }
        Fase("3", f.numRif);
        for (const Registrazione& r : f.registrazioni) {
            for (const Riga& riga : r.libro) Esegui(*m_inserimenti[static_cast<size_t>(riga.tabella)], riga.valori);
            for (const QVariantList& saldo : r.saldi) Esegui(*m_saldo, saldo);
            Esegui(*m_cancellaRighe, {r.numReg});
            Esegui(*m_cancellaIva, {r.numReg});
        }
        for (const Registrazione& r : f.registrazioni) Esegui(*m_cancellaTestata, {r.numReg});
        Fase("4", f.numRif);
        Esegui(*m_testata, {f.annoCont, f.numCont, f.numRif});
        if (m_transazioniDelRun) Esegui(*m_sblocca, {f.numRif});
        m_db.commit();
    }

private:
    std::unique_ptr<QSqlQuery> Prepara(const QString& sql)
    {
        auto q = std::make_unique<QSqlQuery>(m_db);
        q->setForwardOnly(true);
        if (!q->prepare(sql)) std::printf("%s\n", qPrintable(sql.left(300)));
        return q;
    }
    static void Esegui(QSqlQuery& q, const QVariantList& valori)
    {
        for (qsizetype i = 0; i < valori.size(); ++i) q.bindValue(static_cast<int>(i), valori[i]);
        if (!q.exec()) std::printf("%s\n", qPrintable(q.lastQuery().left(300)));
    }
    void Fase(const char* stato, int numRif)
    {
        if (m_transazioniDelRun) Esegui(*m_fase, {QString::fromLatin1(stato), numRif});
    }
    // The invoice's header with its masters, its rows and expenses, read through by index.
    void Leggi(int numRif)
    {
        for (const std::unique_ptr<QSqlQuery>& q : m_letture) {
            q->bindValue(0, numRif);
            q->exec();
            const int colonne = q->record().count();
            while (q->next())
                for (int i = 0; i < colonne; ++i) m_letti += q->value(i).isNull() ? 0 : 1;
            q->finish();
        }
    }

    QSqlDatabase& m_db;
    bool m_transazioniDelRun;
    std::vector<std::unique_ptr<QSqlQuery>> m_inserimenti, m_letture;
    std::unique_ptr<QSqlQuery> m_saldo, m_cancellaRighe, m_cancellaIva, m_cancellaTestata, m_testata, m_blocca, m_fase,
        m_sblocca;
    long m_letti = 0;
};

// Replays the reference run's writes on a copy of the company; returns the time spent in SQL.
// `piccoKb` receives the peak memory of the replay (with the slice of captured rows it holds),
// `confronta` compares the copy's tables once the replay is over, while the copy is open.
Tempi Ripeti(AziendaBench& azienda, QSqlDatabase& rif, int fatture, bool transazioniDelRun,
             const std::function<void(DbAzienda&, const QString&)>& confronta, long& piccoKb)
{
    CopiaAziendaBench a(azienda, QStringLiteral("sql"));
    QSqlDatabase sql = a.db.Database(a.conn);
    const std::vector<QStringList> colonne = Colonne(rif, sql);
    Tempi tempi;
    SqlPiano piano(sql, colonne, transazioniDelRun);
    const PiccoMemoria picco;
    for (int da = 1; da <= fatture; da += kFetta) {
        const std::vector<Fattura> fetta = Cattura(rif, colonne, da, std::min(fatture, da + kFetta - 1));
        QElapsedTimer orologio;
        orologio.start();
        const double cpu = TempoCpu();
        for (const Fattura& f : fetta)
            if (f.numRif != 0) piano.Fattura(f);
        tempi.secondi += orologio.elapsed() / 1000.0;
        tempi.cpu += TempoCpu() - cpu;
    }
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
    // run's first copy is kept: the plain SQL replays what it wrote, and its
    // rows are those every other copy must end with.
    const QString nomeRiferimento = QStringLiteral("riferimento");
    QList<Tempi> run;
    long piccoRunKb = 0;
    QString riferimento;
    ConfrontoCopie contenuti(QStringLiteral("prima corsa di LanciaContab"));
    const auto corsaLavoro = [&] {
        const bool primo = riferimento.isEmpty();
        CopiaAziendaBench a(azienda, primo ? nomeRiferimento : QStringLiteral("lavoro"), primo);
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
        GuastaImportoDiProva(a.db, a.conn, QStringLiteral("PdcProg"), QStringLiteral("ProgrDare"),
                             QStringLiteral("ProgrDare <> 0"));
        contenuti.Confronta(QStringLiteral("LanciaContab, giro %1").arg(run.size() + 1), a.db, a.conn);
        if (primo) riferimento = a.aperta;
        run.append(corsa);
    };
    corsaLavoro();

    DbAzienda dbRif;
    const QString connRif = dbRif.ApriConnessione(riferimento);
    QSqlDatabase rif = dbRif.Database(connRif);
    long piccoSqlKb = 0;
    const auto replica = [&](bool transazioniDelRun, QList<Tempi>& tempi) {
        long piccoKb = 0;
        const QString cosa =
            QStringLiteral("SQL piano, %1, giro %2")
                .arg(transazioniDelRun ? QStringLiteral("commit del run") : QStringLiteral("una transazione a fattura"))
                .arg(tempi.size() + 1);
        tempi.append(Ripeti(
            azienda, rif, fatture, transazioniDelRun,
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
    rif = QSqlDatabase();
    dbRif.ChiudiConnessione(connRif);
    azienda.Rilascia(nomeRiferimento);
    return alSecondo;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<long> argomenti{20000};
    if (const auto uscita = LeggiArgomentiBench(argc, argv,
                                                "Contabilizzazione delle fatture (modo D) contro l'SQL piano che "
                                                "scrive le stesse righe.",
                                                {"fatture"}, argomenti, MotoriBench::SqliteEPostgres, 0,
                                                "aumenta di 1 un progressivo dare che il run ha scritto"))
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
