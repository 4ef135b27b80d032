// Times the document-update batches on a generated SQLite company beside the
// plain SQL that reads the same rows and writes the same records with the
// same transactions: the commissions of N invoices (agent "T1" on the goods
// total, agent "R1" per row with sub-agent "S1"), and the closing of N
// worklist invoices with bands and bank charges (with the footer of each
// invoice beside the plain reading of its rows). The plain SQL prepares each
// statement once, binds its values and reads columns by position. Prints
// both times (elapsed and processor), their ratio, the invoices a second and
// the peak memory of each side's timed run. Usage: bench_docupdate
// [invoices] (10000) [--memoria]. "bench_docupdate movimenti [invoices]" (2000) times
// instead the own stock movements of invoices of 10 rows: each row staged in
// a transaction of its own, the old rows removed, each staged row posted in a
// transaction of its own; "bench_docupdate riprezza [invoices]" (500): the
// DDT movements of summary invoices of 4 DDTs copied into staging, re-priced,
// reversed and posted again; "bench_docupdate ordini [invoices]" (2000): the
// orders of invoices made from orders given back. Each beside the plain SQL
// of the same reads and writes with the same transactions. Every part that
// writes runs three times, in turn, and prints the best and the worst time of
// each side; after each run its copy must hold, in every table, the rows the
// engine's copy held in the first round (bench/improntetabelle.h): a table
// that differs is printed with its first differing row and ends the benchmark
// with 1. "--guasto-di-prova" spoils, after each run of the engine, one value
// it wrote (a commission, an invoice total, a movement row, an order row),
// which the comparison must find.
#include "bench/argomentibench.h"
#include "bench/cartellabench.h"
#include "bench/docupdate/chiusurasql.h"
#include "bench/improntetabelle.h"
#include "bench/misurabench.h"
#include "bench/piccomemoria.h"
#include "engines/docupdate/aggiornamentobolla.h"
#include "engines/docupdate/aggiornamentofattura.h"
#include "engines/docupdate/chiusurafatture.h"
#include "engines/docupdate/disaggiornamentoprovenienza.h"
#include "engines/docupdate/recordsetfattura.h"
#include "engines/footer/sccalcpiedefat.h"
#include "frame/core/globali.h"
#include "frame/locks/comlock.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/utilcomuni.h"
#include "schema/schema.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/menuprova.h"
#include "tests/support/primopulsante.h"
#include "tools/demogen/aggiornamentodemo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>

namespace {

constexpr int kAnno = 2024;

// An open company copy with the program's globals pointing at it.
struct Azienda {
    DbAzienda db;
    QString conn;
    MenuProva menu;
    std::optional<AziendaInstallata> installata;
    explicit Azienda(const QString& file)
    {
        conn = db.ApriConnessione(file);
        menu.utente = QLatin1String(UtenteAggiornamento);
        menu.parametri.insert(QStringLiteral("Personal.EvasioneDDT.§CodPagVar"), QStringLiteral("S"));
        installata.emplace(db, conn);
        ggMenuClient = &menu;
    }
    ~Azienda()
    {
        ggMenuClient = nullptr;
        installata.reset();
        db.ChiudiConnessione(conn);
    }
    ContestoAzienda Contesto() { return {&db, conn, Dialetto::Sqlite, &menu}; }
    QSqlDatabase Sql() { return db.Database(conn); }
};

// Elapsed and processor time of a run: on a loaded machine the second one
// moves less with the other processes.
struct Tempo {
    double secondi = 0;
    double cpu = 0;
    QString memoria;      // the peak memory of the timed run
    double peggiore = 0;  // the longest of the runs, elapsed
};

double Cpu()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

Tempo Secondi(const std::function<void()>& lavoro)
{
    PiccoMemoria picco;
    QElapsedTimer tempo;
    tempo.start();
    const double inizio = Cpu();
    lavoro();
    return {.secondi = tempo.elapsed() / 1000.0, .cpu = Cpu() - inizio, .memoria = picco.Testo()};
}

// The runs of the stock movements are timed this many times.
constexpr int kGiri = 3;

void MigliorTempo(Tempo& migliore, Tempo tempo, int giro)
{
    if (giro == 0 || tempo.secondi > migliore.peggiore) migliore.peggiore = tempo.secondi;
    if (giro == 0 || tempo.secondi < migliore.secondi) {
        migliore.secondi = tempo.secondi;
        migliore.memoria = tempo.memoria;
    }
    if (giro == 0 || tempo.cpu < migliore.cpu) migliore.cpu = tempo.cpu;
}

void Stampa(const char* cosa, int fatture, Tempo motore, Tempo sql, double obiettivo)
{
    std::printf(
        "%s di %d fatture, il migliore di %d giri: motore %.2f s (CPU %.2f s), SQL %.2f s (CPU %.2f s), %s, "
        "CPU %.2f, obiettivo %.1fx\n  i peggiori: motore %.2f s, SQL %.2f s\n  memoria del motore: %s; dell'SQL: %s\n",
        cosa, fatture, kGiri, motore.secondi, motore.cpu, sql.secondi, sql.cpu,
        qPrintable(TestoRapporto(motore.secondi, sql.secondi, fatture)), motore.cpu / sql.cpu, obiettivo,
        motore.peggiore, sql.peggiore, qPrintable(motore.memoria), qPrintable(sql.memoria));
    std::fflush(stdout);
}

void ProvvigioniMotore(Azienda& a, int fatture)
{
    AvanzamentoNullo avanzamento;
    AggiornamentoFattura aggiornamento(a.Contesto(), avanzamento, ggGestRs());
    for (int f = 1; f <= fatture; ++f) {
        QString lock = ggGestRs().Open(
            a.db, a.conn, QStringLiteral("Lock"),
            QStringLiteral("SELECT * FROM LockGest WHERE Tipo = 'F' AND Anno = %1 AND NumReg = %2").arg(kAnno).arg(f));
        const QString testa = ApriTestataFattura(ggGestRs(), a.Contesto(), kAnno, f);
        const QString righe = ApriRigheFattura(ggGestRs(), a.Contesto(), kAnno, f);
        int numErrori = 0;
        QString errori;
        aggiornamento.CreaProvvigioni(lock, testa, testa, righe, numErrori, errori);
        if (numErrori) DifettoBench(errori);
        ggGestRs().Close(testa);
        ggGestRs().Close(righe);
    }
    ggGestRs().Close(QStringLiteral("Lock"));
}

// A text column as the engine writes it back: Null read as the empty text.
QVariant TestoScritto(const QVariant& valore)
{
    return valore.isNull() ? QVariant(QStringLiteral("")) : QVariant(valore.toString());
}

// The whole discount of a cascade text ("10+5", decimal comma) as a
// percentage, written as the commission rows keep it: decimal comma, no
// trailing zeros ("14,5"; "0" for none).
QString ScontoCascata(const QString& testo)
{
    double resta = 1;
    for (const QString& parte : testo.split(u'+', Qt::SkipEmptyParts))
        resta *= 1 - QString(parte).replace(u',', u'.').trimmed().toDouble() / 100;
    const double sconto = UtilComuni::ArrotondaValore((1 - resta) * 100, QStringLiteral("A"), 1, -6);
    return QString::number(sconto == 0 ? 0.0 : sconto, 'g', 15).replace(u'.', u',');
}

// The same reads (header, rows, both agents, the footer's expense rows, the
// highest header number) and the same writes, one transaction per invoice:
// for each agent on the goods total, a header and one row on the invoice's
// goods; for each agent paid by the row, a header and one row for each goods
// row with a percentage; each row with its sub-agent's share, the amounts
// rounded to the invoice currency's decimals and their lire beside. The
// generated invoices are in the company's currency, without gifts or
// withholding: the advance is the header's.
void ProvvigioniSql(Azienda& a, int fatture)
{
    QSqlDatabase sql = a.Sql();
    // An amount in euro as the lire and euro columns keep it: to the lira and to the cent.
    const auto lire = [](double euro) { return UtilComuni::ArrotondaValore(euro * 1936.27, QStringLiteral("A")); };
    const auto euro = [](double valore) { return UtilComuni::ArrotondaValore(valore, QStringLiteral("A"), 1, -2); };
    for (int f = 1; f <= fatture; ++f) {
        sql.transaction();
        QSqlQuery& testa =
            Esegui(sql,
                   "SELECT FatTest.*, FattDocumenti.Segno, Monete.NumDec FROM FatTest LEFT JOIN "
                   "FattDocumenti ON FatTest.FattDocumento = FattDocumenti.FattDocumento LEFT JOIN Monete "
                   "ON FatTest.Moneta = Monete.Moneta WHERE FatTest.Anno = ? AND FatTest.NumRif = ?",
                   {kAnno, f});
        testa.next();
        const QString agentiFattura[2] = {Valore(testa, "Agente1").toString(), Valore(testa, "Agente2").toString()};
        const double segno = Valore(testa, "Segno").toString() == QLatin1String("-") ? -1 : 1;
        const int decimali = Valore(testa, "NumDec").isNull() ? 2 : Valore(testa, "NumDec").toInt();
        const double totMerce = Valore(testa, "TotMerce").toDouble();
        const double percTesta[2] = {Valore(testa, "PercProvv1").toDouble(), Valore(testa, "PercProvv2").toDouble()};
        // The header's values a commission header copies, read before the next statements.
        const QVariantList fattura{TestoScritto(Valore(testa, "GruppoCli")),
                                   TestoScritto(Valore(testa, "MastroCli")),
                                   TestoScritto(Valore(testa, "ContoCli")),
                                   Valore(testa, "DataDoc"),
                                   TestoScritto(Valore(testa, "FattDocumento")),
                                   TestoScritto(Valore(testa, "PreDoc")),
                                   Valore(testa, "NumDoc"),
                                   TestoScritto(Valore(testa, "Moneta")),
                                   Valore(testa, "Cambio"),
                                   totMerce * segno,
                                   Valore(testa, "TotDocum").toDouble() * segno,
                                   TestoScritto(Valore(testa, "Listino")),
                                   Valore(testa, "Acconto").toDouble()};
        // Each agent with its sub-agent's percentage and kinds.
        struct Agente {
            QString tipo;
            QVariantList valori;  // SubAgente, TipoCalcolo, TipoLiquid, the sub-agent's TipoCalcolo and TipoLiquid
            double percSub = 0;
        };
        QHash<QString, Agente> agenti;
        QSqlQuery& letti = Esegui(sql,
                                  "SELECT Agenti.Agente, Agenti.SubAgente, Agenti.TipoCalcolo, Agenti.TipoLiquid, "
                                  "SubAgenti.TipoCalcolo, SubAgenti.TipoLiquid, SubAgenti.Provv FROM Agenti LEFT JOIN "
                                  "Agenti AS SubAgenti ON Agenti.SubAgente = SubAgenti.Agente WHERE Agenti.Agente IN "
                                  "(?, ?)",
                                  {agentiFattura[0], agentiFattura[1]});
        while (letti.next()) {
            agenti.insert(letti.value(0).toString(),
                          {letti.value(2).toString(),
                           {TestoScritto(letti.value(1)), TestoScritto(letti.value(2)), TestoScritto(letti.value(3)),
                            TestoScritto(letti.value(4)), TestoScritto(letti.value(5))},
                           letti.value(6).toDouble()});
        }
        Esegui(sql, "SELECT * FROM FatSpese WHERE Anno = ? AND NumRif = ?", {kAnno, f});
        Esegui(sql, "UPDATE LockGest SET Stato = 'E' WHERE Tipo = 'F' AND Anno = ? AND NumReg = ?", {kAnno, f});
        int idTest[2] = {0, 0};
        int righeAgente[2] = {0, 0};
        // A commission row of agent `i` on `base`, its header written first when the agent has none yet.
        const auto provvigione = [&](int i, double perc, const QVariantList& riga, double base) {
            const Agente& agente = agenti[agentiFattura[i]];
            if (!idTest[i]) {
                QSqlQuery& ultimo = Esegui(sql, "SELECT IdTest FROM FattProvTes ORDER BY IdTest DESC LIMIT 1");
                idTest[i] = ultimo.next() ? ultimo.value(0).toInt() + 1 : 1;
                Esegui(sql,
                       "INSERT INTO FattProvTes (IdTest, Agente, GruppoCli, MastroCli, ContoCli, DataDoc, "
                       "FattDocumento, PreDoc, NumDoc, Moneta, Cambio, TotMerceFatt, ImportoFatt, Listino, Acconto, "
                       "SubAgente, TipoCalcoloAge, TipoLiquidAge, TipoCalcoloSub, TipoLiquidSub, StatoSubAge, Stato, "
                       "Sospeso) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', 'N', 'N')",
                       QVariantList{idTest[i], agentiFattura[i]} + fattura + agente.valori);
            }
            const double imponibile = base * segno;
            const auto quota = [&](double percentuale) {
                return UtilComuni::ArrotondaValore(imponibile * percentuale / 100, QStringLiteral("A"), 1, -decimali);
            };
            const double mia = quota(perc);
            const double sub = quota(agente.percSub);
            Esegui(sql,
                   "INSERT INTO FattProvDett (IdTest, RigDet, TipoProv, Articolo, Descrizione, Qta, ScontoTot, "
                   "ValUnitario, ImponProvv, ImponProvvLire, ImponProvvEuro, PercProvv, Provvigione, ProvvigioneLire, "
                   "ProvvigioneEuro, PercProvvSub, ProvvigioneSub, ProvvigioneLireSub, ProvvigioneEuroSub) VALUES "
                   "(?, ?, 'D', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   QVariantList{idTest[i], ++righeAgente[i]} + riga
                       + QVariantList{imponibile, lire(base) * segno, euro(base) * segno, perc, mia, lire(mia), mia,
                                      agente.percSub, sub, lire(sub), sub});
        };
        for (int i = 0; i < 2; ++i) {
            const QString tipo = agenti.value(agentiFattura[i]).tipo;
            if (tipo == QLatin1String("T") && percTesta[i] != 0)
                provvigione(
                    i, percTesta[i],
                    {QStringLiteral(""), QStringLiteral("Sul Totale merce"), 1.0, QStringLiteral(""), totMerce * segno},
                    totMerce);
        }
        QSqlQuery& righe = Esegui(sql,
                                  "SELECT FatDett.*, TabIva.Aliquota FROM FatDett LEFT JOIN TabIva ON FatDett.Iva = "
                                  "TabIva.Iva WHERE FatDett.Anno = ? AND FatDett.NumRif = ? ORDER BY RigDet",
                                  {kAnno, f});
        QList<QVariantList> perRiga;
        while (righe.next()) {
            const QString tipoRiga = Valore(righe, "TipoRiga").toString();
            if (tipoRiga != QLatin1String("A") && tipoRiga != QLatin1String("M")) continue;
            perRiga << QVariantList{Valore(righe, "PercProvv1"),
                                    Valore(righe, "PercProvv2"),
                                    Valore(righe, "ValTotale"),
                                    TestoScritto(Valore(righe, "Articolo")),
                                    TestoScritto(Valore(righe, "Descrizione")),
                                    Valore(righe, "Qta"),
                                    ScontoCascata(Valore(righe, "ScontoTot").toString()),
                                    Valore(righe, "ValUnitario").toDouble() * segno};
        }
        for (const QVariantList& r : perRiga) {
            for (int i = 0; i < 2; ++i) {
                if (agenti.value(agentiFattura[i]).tipo != QLatin1String("R") || r[i].toDouble() == 0) continue;
                provvigione(i, r[i].toDouble(), r.mid(3), r[2].toDouble());
            }
        }
        Esegui(sql, "UPDATE LockGest SET Stato = 'F' WHERE Tipo = 'F' AND Anno = ? AND NumReg = ?", {kAnno, f});
        sql.commit();
    }
}

void ChiusuraMotore(Azienda& a)
{
    QString errori;
    int numErrori = 0;
    ChiusuraFatture(a.Contesto(), ggGestRs())
        .ChiudiLista(QStringLiteral("Select DocDaElab.* from DocDaElab where Comando = 'C'"), kAnno, errori, numErrori);
    if (numErrori) DifettoBench(errori);
}

void PiedeMotore(Azienda& a, int fatture)
{
    scCalcPiedeFat piede(a.Contesto());
    piede.osTabTesta = QStringLiteral("FatTest");
    piede.osTabDett = QStringLiteral("FatDett");
    piede.osTabLiv = QStringLiteral("FatLiv");
    piede.osTabSpese = QStringLiteral("FatSpese");
    for (int f = 1; f <= fatture; ++f) piede.CalcPiedeFat(kAnno, f, false, -1);
}

// Every value of every row of a statement Esegui ran, read by index; returns how many.
long LeggiTutto(QSqlQuery& q)
{
    const int colonne = q.record().count();
    long valori = 0;
    while (q.next()) {
        for (int i = 0; i < colonne; ++i) valori += q.value(i).isValid() ? 1 : 0;
    }
    return valori;
}

// The reads of the footer: the header with its currency, the rows with their
// VAT codes, the expenses, every value of each read.
long PiedeLettura(Azienda& a, int fatture)
{
    QSqlDatabase sql = a.Sql();
    long valori = 0;
    for (int f = 1; f <= fatture; ++f) {
        valori += LeggiTutto(Esegui(sql,
                                    "SELECT FatTest.*, Monete.* FROM FatTest LEFT JOIN Monete ON Monete.Moneta = "
                                    "FatTest.Moneta WHERE FatTest.Anno = ? AND FatTest.NumRif = ?",
                                    {kAnno, f}));
        valori += LeggiTutto(Esegui(sql,
                                    "SELECT FatDett.*, TabIva.* FROM FatDett LEFT JOIN TabIva ON FatDett.Iva = "
                                    "TabIva.Iva WHERE FatDett.Anno = ? AND FatDett.NumRif = ?",
                                    {kAnno, f}));
        valori += LeggiTutto(Esegui(sql, "SELECT * FROM FatSpese WHERE Anno = ? AND NumRif = ?", {kAnno, f}));
    }
    return valori;
}

void MovimentiMotore(Azienda& a, int fatture)
{
    AvanzamentoNullo avanzamento;
    for (int f = 1; f <= fatture; ++f) {
        const auto apri = [&](const QString& sql) {
            return ggGestRs().Open(a.db, a.conn, QString(), sql.arg(kAnno).arg(f));
        };
        DocumentoBolla documento{
            .rsLockFase = apri(QStringLiteral("SELECT * FROM LockGest WHERE Tipo = 'F' AND Anno = %1 AND NumReg = %2")),
            .rsLockMov = apri(QStringLiteral("SELECT * FROM LockGest WHERE Tipo = 'M' AND Anno = %1 AND NumReg = %2")),
            .rsTestaMov = apri(QStringLiteral("SELECT * FROM MovMagTes WHERE Anno = %1 AND NumReg = %2")),
            .tabDett = QStringLiteral("FatDett"),
            .tabLiv = QStringLiteral("FatLiv"),
            .rsTesta = ApriTestataFattura(ggGestRs(), a.Contesto(), kAnno, f),
            .rsDati = QString(),
            .rsRighe = ApriRigheFattura(ggGestRs(), a.Contesto(), kAnno, f),
            .tipoOpeMatr = QString(),
            .tabMatr = QStringLiteral("FatMatr"),
            .tabRintraccia = QStringLiteral("FattRintraccia"),
            .campoNumMovim = QStringLiteral("NumMovim"),
            .campoAnnoMovim = QStringLiteral("AnnoMovim"),
            .tabTesta = QString()};
        documento.rsDati = documento.rsTesta;
        int numErrori = 0;
        QString errori;
        AggiornamentoBolla(a.Contesto(), avanzamento, ggGestRs()).AggiornaBolla(documento, numErrori, errori);
        if (numErrori) DifettoBench(errori);
        for (const QString& nome : {documento.rsLockFase, documento.rsTestaMov, documento.rsTesta, documento.rsRighe})
            ggGestRs().Close(nome);
    }
}

// The start of a posting: phase "B", the movement's old live rows, serial
// numbers and lots deleted, phase "3", in one transaction.
void RimuoviMovimento(QSqlDatabase sql, int numero)
{
    const auto fase = [&](const char* stato) {
        Esegui(sql, "UPDATE LockGest SET Stato = ? WHERE Tipo = 'M' AND Anno = ? AND NumReg = ?",
               {stato, kAnno, numero});
    };
    sql.transaction();
    fase("B");
    for (const char* tabella : {"MovMagDett", "MovMagLiv", "MovMagMatr", "MovMagRintraccia"})
        Esegui(sql, QStringLiteral("DELETE FROM %1 WHERE Anno = ? AND NumReg = ?").arg(QLatin1String(tabella)),
               {kAnno, numero});
    fase("3");
    sql.commit();
}

// The yearly costs of an article a posted row reaches: a sale moves none of
// them, but the article gets its record of costs when it has none yet.
void CostiArticolo(QSqlDatabase sql, const QVariant& articolo)
{
    Esegui(sql, "INSERT OR IGNORE INTO ArticoliCosti (Anno, Articolo, Livello1, Livello2) VALUES (?, ?, '~ç~', '~ç~')",
           {kAnno, articolo});
}

// The end of a posting: the staged serial numbers and lots moved live.
void SpostaMatricoleLotti(QSqlDatabase sql, int numero)
{
    for (const char* tabella : {"MovMagMatr", "MovMagRintraccia"}) {
        sql.transaction();
        Esegui(sql,
               QStringLiteral("INSERT INTO %1 SELECT * FROM %1App WHERE Anno = ? AND NumReg = ?")
                   .arg(QLatin1String(tabella)),
               {kAnno, numero});
        Esegui(sql, QStringLiteral("DELETE FROM %1App WHERE Anno = ? AND NumReg = ?").arg(QLatin1String(tabella)),
               {kAnno, numero});
        sql.commit();
    }
}

// The same reads (the invoice, its rows with article and VAT code) and the
// same writes, with the same transactions: each row staged in the movement's
// staging table in a transaction of its own (its unit value cut to the
// decimals of unit prices, its sizes and personal descriptions copied), the
// invoice phases "2" and "3"; the old live rows removed with the movement
// lock's phases "B" and "3" in one transaction; each staged row posted in a
// transaction of its own (copied live, its unload quantity and values added,
// its article's record of costs made when missing, its staged copy deleted);
// the posting lock deleted.
void MovimentiSql(Azienda& a, int fatture)
{
    QSqlDatabase sql = a.Sql();
    const auto fase = [&](const char* tipo, int numero, const char* stato) {
        Esegui(sql, "UPDATE LockGest SET Stato = ? WHERE Tipo = ? AND Anno = ? AND NumReg = ?",
               {stato, tipo, kAnno, numero});
    };
    for (int f = 1; f <= fatture; ++f) {
        fase("F", f, "2");
        QSqlQuery& testa = Esegui(sql,
                                  "SELECT FatTest.*, Monete.* FROM FatTest LEFT JOIN Monete ON FatTest.Moneta = "
                                  "Monete.Moneta WHERE FatTest.Anno = ? AND FatTest.NumRif = ?",
                                  {kAnno, f});
        testa.next();
        // A staged row's unit value goes to the currency's decimals of unit prices, cut.
        const int decimaliPrezzi = Valore(testa, "NumDecGest").toInt();
        testa.finish();
        QSqlQuery& righe =
            Esegui(sql,
                   "SELECT FatDett.*, Articoli.ArtMag, TabIva.Aliquota FROM (FatDett LEFT JOIN Articoli ON "
                   "FatDett.Articolo = Articoli.Articolo) LEFT JOIN TabIva ON FatDett.Iva = TabIva.Iva "
                   "WHERE FatDett.Anno = ? AND FatDett.NumRif = ? ORDER BY FatDett.RigDet",
                   {kAnno, f});
        // Each staged row's values, in the order of the staging table's columns after its number.
        QList<QVariantList> valori;
        while (righe.next()) {
            const double qta = Valore(righe, "Qta").toDouble();
            const double fatCon = Valore(righe, "FatCon").toDouble() > 0 ? Valore(righe, "FatCon").toDouble() : 1.0;
            const double totale = Valore(righe, "ValTotale").toDouble();
            QVariantList riga{
                Valore(righe, "RigLiv"),
                Valore(righe, "RigDet"),
                Valore(righe, "Articolo"),
                TestoScritto(Valore(righe, "UM")),
                fatCon,
                qta,
                qta * fatCon,
                qta == 0 ? totale : UtilComuni::ArrotondaValore(totale / qta, QStringLiteral("T"), 1, -decimaliPrezzi),
                totale,
                Valore(righe, "ValLire").toDouble(),
                Valore(righe, "ValEuro").toDouble(),
                Valore(righe, "Lunghezza"),
                Valore(righe, "Larghezza"),
                Valore(righe, "Altezza")};
            for (const char* colonna : {"DescPers1", "DescPers2", "DescPers3", "DescPers4", "DescPers5", "DescPers6",
                                        "DescPers7", "DescPers8", "DescPers9", "DescPers10"})
                riga << TestoScritto(Valore(righe, colonna));
            valori << riga;
        }
        int rigReg = 0;
        for (const QVariantList& r : valori) {
            sql.transaction();
            Esegui(
                sql,
                "INSERT INTO MovMagDettApp (Anno, NumReg, RigReg, RigLiv, RigDoc, Articolo, UM, FatCon, Qta, "
                "QtaAggMag, ValUnitario, ValTotale, ValLire, ValEuro, Lunghezza, Larghezza, Altezza, DescPers1, "
                "DescPers2, DescPers3, DescPers4, DescPers5, DescPers6, DescPers7, DescPers8, DescPers9, "
                "DescPers10, FlagStato, CopiaTaglia, TipoProv, AnnoRifProv, NumRifProv, RigaRifProv) VALUES (?, "
                "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0', 0, 'D', ?, ?, ?)",
                QVariantList{kAnno, f, ++rigReg} + r + QVariantList{kAnno, f, r[0]});
            sql.commit();
        }
        fase("F", f, "3");
        RimuoviMovimento(sql, f);
        QSqlQuery& staged =
            Esegui(sql,
                   "SELECT RigReg, Articolo, QtaAggMag, ValLire, ValEuro FROM MovMagDettApp WHERE Anno = ? "
                   "AND NumReg = ? ORDER BY RigReg",
                   {kAnno, f});
        valori.clear();
        while (staged.next())
            valori << QVariantList{staged.value(0), staged.value(1), staged.value(2), staged.value(3), staged.value(4)};
        for (const QVariantList& r : valori) {
            sql.transaction();
            Esegui(sql,
                   "INSERT INTO MovMagDett SELECT * FROM MovMagDettApp WHERE Anno = ? AND NumReg = ? AND RigReg = ?",
                   {kAnno, f, r[0]});
            Esegui(sql,
                   "UPDATE ArticoliProg SET QtaScarico = QtaScarico + ?, ValScaricoLire = ValScaricoLire + ?, "
                   "ValScarico = "
                   "ValScarico + ? WHERE Anno = ? AND Magazzino = '01' AND Articolo = ? AND Livello1 = '~ç~' AND "
                   "Livello2 = '~ç~'",
                   {r[2], r[3], r[4], kAnno, r[1]});
            CostiArticolo(sql, r[1]);
            Esegui(sql, "DELETE FROM MovMagDettApp WHERE Anno = ? AND NumReg = ? AND RigReg = ?", {kAnno, f, r[0]});
            sql.commit();
        }
        SpostaMatricoleLotti(sql, f);
        Esegui(sql, "DELETE FROM LockGest WHERE Tipo = 'M' AND Anno = ? AND NumReg = ?", {kAnno, f});
    }
}

void RiprezzaMotore(Azienda& a, int fatture)
{
    AvanzamentoNullo avanzamento;
    AggiornamentoFattura aggiornamento(a.Contesto(), avanzamento, ggGestRs());
    for (int f = 1; f <= fatture; ++f) {
        QString lockFat = ggGestRs().Open(
            a.db, a.conn, QString(),
            QStringLiteral("SELECT * FROM LockGest WHERE Tipo = 'F' AND Anno = %1 AND NumReg = %2").arg(kAnno).arg(f));
        QString lockMov;
        const QString lista = aggiornamento.LockMovDdtCollegati(kAnno, f, false);
        const QString testa = ApriTestataFattura(ggGestRs(), a.Contesto(), kAnno, f);
        const QString righe = ApriRigheFattura(ggGestRs(), a.Contesto(), kAnno, f);
        int numErrori = 0;
        QString errori;
        aggiornamento.AggiornaFattura(lockFat, lockMov, lista, QStringLiteral("FatDett"), QStringLiteral("FatLiv"),
                                      numErrori, errori, true, false, testa, testa, righe, QString(),
                                      QStringLiteral("FatMatr"), QStringLiteral("FattRintraccia"), 0, QString());
        if (numErrori) DifettoBench(errori);
        for (const QString& nome : {lockFat, lista, testa, righe}) ggGestRs().Close(nome);
    }
}

// Per movement: staging copy, re-pricing from the invoice rows, reversal of
// the live rows one per transaction, the rate, posting one row per
// transaction, with the same phases; the reads ended after each invoice.
void RiprezzaSql(Azienda& a, int fatture)
{
    QSqlDatabase sql = a.Sql();
    const auto fase = [&](const char* tipo, int numero, const char* stato) {
        Esegui(sql, "UPDATE LockGest SET Stato = ? WHERE Tipo = ? AND Anno = ? AND NumReg = ?",
               {stato, tipo, kAnno, numero});
    };
    for (int f = 1; f <= fatture; ++f) {
        fase("F", f, "C");
        QSqlQuery& movimenti =
            Esegui(sql,
                   "SELECT DISTINCT DdtTest.NumMovim FROM FatDett JOIN DdtTest ON FatDett.AnnoRifProv "
                   "= DdtTest.Anno AND FatDett.NumRifProv = DdtTest.NumRif WHERE FatDett.Anno = ? AND "
                   "FatDett.NumRif = ? ORDER BY DdtTest.NumMovim",
                   {kAnno, f});
        QList<int> numeri;
        while (movimenti.next()) numeri << movimenti.value(0).toInt();
        for (int m : numeri) {
            // A row read and let go at once: a read left open would pin the write-ahead log through the movement.
            Esegui(sql, "SELECT * FROM LockGest WHERE Tipo = 'M' AND Anno = ? AND NumReg = ?", {kAnno, m}).finish();
            fase("M", m, "9");
            for (const char* tabella : {"MovMagLivApp", "MovMagDettApp", "MovMagRintracciaApp"})
                Esegui(sql, QStringLiteral("DELETE FROM %1 WHERE Anno = ? AND NumReg = ?").arg(QLatin1String(tabella)),
                       {kAnno, m});
            for (const char* tabella : {"MovMagDett", "MovMagMatr", "MovMagRintraccia", "MovMagLiv"})
                Esegui(sql,
                       QStringLiteral("INSERT INTO %1App SELECT * FROM %1 WHERE Anno = ? AND NumReg = ?")
                           .arg(QLatin1String(tabella)),
                       {kAnno, m});
            fase("M", m, "1");
            QSqlQuery& coppie =
                Esegui(sql,
                       "SELECT MovMagDettApp.RigReg, FatDett.Qta, FatDett.ValTotale, FatDett.ValLire, "
                       "FatDett.ValEuro, MovMagDettApp.ValUnitario, MovMagDettApp.ValTotale AS TotDdt "
                       "FROM MovMagDettApp JOIN FatDett ON MovMagDettApp.TipoProv = FatDett.TipoProv AND "
                       "MovMagDettApp.AnnoRifProv = FatDett.AnnoRifProv AND MovMagDettApp.NumRifProv = "
                       "FatDett.NumRifProv AND MovMagDettApp.RigaRifProv = FatDett.RigaRifProv WHERE "
                       "MovMagDettApp.Anno = ? AND MovMagDettApp.NumReg = ? ORDER BY MovMagDettApp.RigaRifProv",
                       {kAnno, m});
            QList<QVariantList> nuovi;
            while (coppie.next()) {
                const double totale = Valore(coppie, "ValTotale").toDouble();
                nuovi << QVariantList{Valore(coppie, "ValUnitario"),
                                      Valore(coppie, "TotDdt"),
                                      totale / Valore(coppie, "Qta").toDouble(),
                                      totale,
                                      Valore(coppie, "ValLire"),
                                      Valore(coppie, "ValEuro"),
                                      kAnno,
                                      m,
                                      Valore(coppie, "RigReg")};
            }
            for (const QVariantList& v : nuovi)
                Esegui(
                    sql,
                    "UPDATE MovMagDettApp SET ValUnitDocOrig = ?, ValTotDocOrig = ?, ValUnitario = ?, ValTotale = ?, "
                    "ValLire = ?, ValEuro = ? WHERE Anno = ? AND NumReg = ? AND RigReg = ?",
                    v);
            fase("M", m, "2");
            const auto righeMovimento = [&](const char* tabella) {
                QSqlQuery& q =
                    Esegui(sql,
                           QStringLiteral("SELECT RigReg, Articolo, QtaAggMag, ValEuro, ValLire FROM %1 WHERE "
                                          "Anno = ? AND NumReg = ? ORDER BY RigReg")
                               .arg(QLatin1String(tabella)),
                           {kAnno, m});
                QList<QVariantList> lette;
                while (q.next()) lette << QVariantList{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)};
                return lette;
            };
            QList<QVariantList> righe = righeMovimento("MovMagDett");
            for (const QVariantList& r : righe) {
                sql.transaction();
                Esegui(
                    sql,
                    "UPDATE ArticoliProg SET QtaScarico = QtaScarico - ?, ValScarico = ValScarico - ?, ValScaricoLire "
                    "= ValScaricoLire - ? WHERE Anno = ? AND Magazzino = '01' AND Articolo = ? AND Livello1 = '~ç~' "
                    "AND Livello2 = '~ç~'",
                    {r[2], r[3], r[4], kAnno, r[1]});
                Esegui(sql, "DELETE FROM MovMagDett WHERE Anno = ? AND NumReg = ? AND RigReg = ?", {kAnno, m, r[0]});
                sql.commit();
            }
            Esegui(sql, "SELECT * FROM MovMagTes WHERE Anno = ? AND NumReg = ?", {kAnno, m}).finish();
            fase("M", m, "4");
            Esegui(sql, "UPDATE MovMagTes SET CambioDocOrig = Cambio, Cambio = 1.25 WHERE Anno = ? AND NumReg = ?",
                   {kAnno, m});
            RimuoviMovimento(sql, m);
            righe = righeMovimento("MovMagDettApp");
            for (const QVariantList& r : righe) {
                sql.transaction();
                Esegui(
                    sql,
                    "INSERT INTO MovMagDett SELECT * FROM MovMagDettApp WHERE Anno = ? AND NumReg = ? AND RigReg = ?",
                    {kAnno, m, r[0]});
                Esegui(
                    sql,
                    "UPDATE ArticoliProg SET QtaScarico = QtaScarico + ?, ValScarico = ValScarico + ?, ValScaricoLire "
                    "= ValScaricoLire + ? WHERE Anno = ? AND Magazzino = '01' AND Articolo = ? AND Livello1 = '~ç~' "
                    "AND Livello2 = '~ç~'",
                    {r[2], r[3], r[4], kAnno, r[1]});
                CostiArticolo(sql, r[1]);
                Esegui(sql, "DELETE FROM MovMagDettApp WHERE Anno = ? AND NumReg = ? AND RigReg = ?", {kAnno, m, r[0]});
                sql.commit();
            }
            SpostaMatricoleLotti(sql, m);
            Esegui(sql, "DELETE FROM LockGest WHERE Tipo = 'M' AND Anno = ? AND NumReg = ?", {kAnno, m});
        }
        // The run holds no read open from one invoice to the next (see FinisciLetture).
        FinisciLetture();
    }
}

void OrdiniMotore(Azienda& a, int fatture)
{
    DisaggiornamentoProvenienza disagg(a.Contesto(), FamigliaDocumento::Fatture());
    for (int f = 1; f <= fatture; ++f) {
        QString lock;
        QString messaggio;
        disagg.DisaggDocProvenienza(QStringLiteral("N"), QStringLiteral("O"), kAnno, f, lock, QStringLiteral("F"),
                                    QStringLiteral("F"), true, messaggio, true, true);
        ggGestRs().Close(lock);
    }
}

// Per order: its lock, header and rows read, phase "L", in one transaction
// the rows given back with the committed quantities and phase "M", the
// header state, the lock deleted.
void OrdiniSql(Azienda& a, int fatture)
{
    QSqlDatabase sql = a.Sql();
    for (int f = 1; f <= fatture; ++f) {
        Esegui(sql, "SELECT * FROM LockGest WHERE Tipo = 'F' AND Anno = ? AND NumReg = ?", {kAnno, f}).finish();
        QSqlQuery& ordini =
            Esegui(sql,
                   "SELECT DISTINCT NumRifProv FROM FatDett WHERE Anno = ? AND NumRif = ? AND TipoProv = 'O' "
                   "AND EXISTS (SELECT 1 FROM LockGest WHERE Tipo = 'O' AND Anno = FatDett.AnnoRifProv AND "
                   "NumReg = FatDett.NumRifProv)",
                   {kAnno, f});
        QList<int> numeri;
        while (ordini.next()) numeri << ordini.value(0).toInt();
        for (int o : numeri) {
            Esegui(sql, "SELECT * FROM LockGest WHERE Tipo = 'O' AND Anno = ? AND NumReg = ?", {kAnno, o}).finish();
            Esegui(sql, "SELECT * FROM OrdVenTest WHERE Anno = ? AND NumRif = ?", {kAnno, o}).finish();
            QSqlQuery& righe =
                Esegui(sql,
                       "SELECT FatDett.QtaProv, OrdVenDett.* FROM FatDett JOIN OrdVenDett ON FatDett.RigaRifProv "
                       "= OrdVenDett.RigLiv AND FatDett.NumRifProv = OrdVenDett.NumRif AND "
                       "FatDett.AnnoRifProv = OrdVenDett.Anno WHERE FatDett.Anno = ? AND FatDett.NumRif = ? "
                       "AND OrdVenDett.NumRif = ?",
                       {kAnno, f, o});
            QList<QVariantList> valori;
            while (righe.next())
                valori << QVariantList{Valore(righe, "RigLiv"),
                                       Valore(righe, "QtaEvasa").toDouble() - Valore(righe, "QtaProv").toDouble(),
                                       Valore(righe, "Articolo"),
                                       Valore(righe, "QtaProv"),
                                       Valore(righe, "ValEuro"),
                                       Valore(righe, "Qta"),
                                       Valore(righe, "ValLire")};
            Esegui(sql, "UPDATE LockGest SET Stato = 'L' WHERE Tipo = 'O' AND Anno = ? AND NumReg = ?", {kAnno, o});
            sql.transaction();
            for (const QVariantList& v : valori) {
                Esegui(sql, "SELECT * FROM OrdVenDett WHERE Anno = ? AND NumRif = ? AND RigLiv = ?", {kAnno, o, v[0]})
                    .finish();
                Esegui(sql,
                       "UPDATE OrdVenDett SET QtaEvasa = ?, StatoRiga = ? WHERE Anno = ? AND NumRif = ? AND RigLiv = ?",
                       {v[1], v[1].toDouble() == 0 ? "" : "P", kAnno, o, v[0]});
                // The ordered quantity committed again with its values; none left committed, no value.
                Esegui(sql,
                       "UPDATE ArticoliProg SET QtaImpCli = QtaImpCli + ?, ValImpCli = CASE WHEN QtaImpCli + ? <= 0 "
                       "THEN 0 ELSE ValImpCli + ? END, ValImpCliLire = CASE WHEN QtaImpCli + ? <= 0 THEN 0 ELSE "
                       "ValImpCliLire + ? END WHERE Anno >= ? AND Magazzino = '01' AND Articolo = ? AND Livello1 = "
                       "'~ç~' AND Livello2 = '~ç~'",
                       {v[5], v[5], v[4], v[5], v[6], kAnno, v[2]});
            }
            Esegui(sql, "UPDATE LockGest SET Stato = 'M' WHERE Tipo = 'O' AND Anno = ? AND NumReg = ?", {kAnno, o});
            sql.commit();
            QSqlQuery& aperte =
                Esegui(sql,
                       "SELECT COUNT(*) FROM OrdVenDett WHERE Anno = ? AND NumRif = ? AND TipoRiga IN ('A', "
                       "'M') AND StatoRiga IN ('E', 'P')",
                       {kAnno, o});
            aperte.next();
            const bool parziale = aperte.value(0).toInt() != 0;
            aperte.finish();
            Esegui(sql, "UPDATE OrdVenTest SET Stato = ? WHERE Anno = ? AND NumRif = ?",
                   {parziale ? "P" : "", kAnno, o});
            Esegui(sql, "DELETE FROM LockGest WHERE Tipo = 'O' AND Anno = ? AND NumReg = ?", {kAnno, o});
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    ArgomentiBench argomenti(
        QStringLiteral("Aggiornamenti dei documenti (provvigioni, chiusura, piede; oppure movimenti propri, "
                       "riprezzatura dei DDT, ordini) contro l'SQL semplice con le stesse transazioni."),
        {{QStringLiteral("lavoro"),
          QString(),
          ArgomentoBench::Tipo::Scelta,
          {QStringLiteral("movimenti"), QStringLiteral("riprezza"), QStringLiteral("ordini")}},
         {QStringLiteral("fatture"), QStringLiteral("10000; 2000 per movimenti e ordini, 500 per riprezza")}},
        MotoriBench::Sqlite, 0, QStringLiteral("aumenta di 1 un importo o una quantità che il motore ha scritto"));
    if (const auto uscita = argomenti.Leggi(argc, argv)) return *uscita;
    QCoreApplication app(argc, argv);
    // A message the engine shows (an error count and its lines) goes to the standard error.
    PrimoPulsante messaggi;
    ImpostaServizioMessaggi(&messaggi);
    const QString modo = argomenti.Testo(0);
    const bool movimenti = !modo.isEmpty();
    const int predefinite = modo == QLatin1String("movimenti")  ? 2000
                            : modo == QLatin1String("riprezza") ? 500
                            : modo == QLatin1String("ordini")   ? 2000
                                                                : 10000;
    const int fatture = argomenti.Dato(1) ? int(argomenti.Numero(1)) : predefinite;
    QTemporaryDir cartella(ModelloCartellaBench(QStringLiteral("bench_docupdate")));
    const QString base = cartella.filePath(QStringLiteral("base.db"));
    const auto crea = [&](const QString& file, bool chiusura) {
        QFile::remove(file);
        QFile(file).open(QIODevice::WriteOnly);
        Azienda a(file);
        QSqlDatabase sql = a.Sql();
        ApplicaSchemaAzienda(sql, Dialetto::Sqlite);
        GeneraAziendaAggiornamento(sql, Dialetto::Sqlite,
                                   {.fatture = fatture, .righe = 5, .anno = kAnno, .listaChiusura = chiusura});
    };
    const auto copia = [&](const QString& nome) {
        const QString file = cartella.filePath(nome);
        QFile::remove(file);
        QFile::copy(base, file);
        return file;
    };

    Tempo motore;
    Tempo sql;
    // Each side of a part in turn on fresh copies, three times: the best time
    // of each counts, what the machine's other work adds to a run left out.
    // The engine's copy of the first round is the reference of the copies
    // after it; the test hook spoils what the engine wrote before its copy is read.
    const auto misura = [&](const char* parte, const std::function<void(Azienda&)>& conMotore,
                            const std::function<void(Azienda&)>& guasta, const std::function<void(Azienda&)>& conSql) {
        ConfrontoCopie contenuti(QStringLiteral("%1 del motore al primo giro").arg(QLatin1String(parte)));
        for (int giro = 0; giro < kGiri; ++giro) {
            {
                Azienda a(copia(QStringLiteral("motore.db")));
                MigliorTempo(motore, Secondi([&] { conMotore(a); }), giro);
                guasta(a);
                contenuti.Confronta(QStringLiteral("%1, giro %2, motore").arg(QLatin1String(parte)).arg(giro + 1), a.db,
                                    a.conn);
            }
            {
                Azienda a(copia(QStringLiteral("sql.db")));
                MigliorTempo(sql, Secondi([&] { conSql(a); }), giro);
                FinisciLetture();
                contenuti.Confronta(QStringLiteral("%1, giro %2, SQL").arg(QLatin1String(parte)).arg(giro + 1), a.db,
                                    a.conn);
            }
        }
    };
    if (movimenti) {
        QFile(base).open(QIODevice::WriteOnly);
        OpzioniMovimenti opzioni{
            .tipo = OpzioniMovimenti::MovimentoProprio, .documenti = fatture, .righe = 10, .anno = kAnno};
        if (modo == QLatin1String("riprezza"))
            opzioni = {.tipo = OpzioniMovimenti::Riepilogativa,
                       .documenti = 4,
                       .righe = 10,
                       .anno = kAnno,
                       .fatture = fatture};
        else if (modo == QLatin1String("ordini"))
            opzioni = {
                .tipo = OpzioniMovimenti::DaOrdini, .documenti = 1, .righe = 10, .anno = kAnno, .fatture = fatture};
        {
            Azienda a(base);
            QSqlDatabase db = a.Sql();
            ApplicaSchemaAzienda(db, Dialetto::Sqlite);
            GeneraMovimentiAggiornamento(db, Dialetto::Sqlite, opzioni);
        }
        const auto esegui = [&](Azienda& a, bool conMotore) {
            if (modo == QLatin1String("riprezza"))
                conMotore ? RiprezzaMotore(a, fatture) : RiprezzaSql(a, fatture);
            else if (modo == QLatin1String("ordini"))
                conMotore ? OrdiniMotore(a, fatture) : OrdiniSql(a, fatture);
            else
                conMotore ? MovimentiMotore(a, fatture) : MovimentiSql(a, fatture);
        };
        // What the engine left, read before the test hook has its say.
        const auto controlla = [&](Azienda& a) {
            // What is left for the journal: a run that did its work leaves no source or movement lock.
            QSqlQuery& rimasti = Esegui(a.Sql(), "SELECT COUNT(*) FROM LockGest WHERE Tipo IN ('O', 'M')");
            if (rimasti.next() && rimasti.value(0).toInt() > 0)
                DifettoBench(QStringLiteral("%1 lock rimasti dopo il motore").arg(rimasti.value(0).toInt()));
            if (modo == QLatin1String("riprezza")) {
                // Every DDT row re-priced: its DDT value saved and the invoice's (1,25 times it) in its place.
                QSqlQuery& riprezzate = Esegui(a.Sql(),
                                               "SELECT COUNT(*) FROM MovMagDett WHERE ValUnitDocOrig <> 0 AND "
                                               "ABS(ValTotale - 1.25 * ValTotDocOrig) < 0.005");
                const int attese = fatture * opzioni.documenti * opzioni.righe;
                if (riprezzate.next() && riprezzate.value(0).toInt() != attese)
                    DifettoBench(QStringLiteral("righe riprezzate dal motore: %1 di %2")
                                     .arg(riprezzate.value(0).toInt())
                                     .arg(attese));
            }
            FinisciLetture();
            if (modo == QLatin1String("ordini"))
                GuastaImportoDiProva(a.db, a.conn, QStringLiteral("OrdVenDett"), QStringLiteral("QtaEvasa"),
                                     QStringLiteral("1 = 1"));
            else
                GuastaImportoDiProva(a.db, a.conn, QStringLiteral("MovMagDett"), QStringLiteral("ValTotale"),
                                     QStringLiteral("1 = 1"));
        };
        misura(
            qPrintable(modo), [&](Azienda& a) { esegui(a, true); }, controlla, [&](Azienda& a) { esegui(a, false); });
        const char* titolo = modo == QLatin1String("riprezza") ? "Riprezzatura dei movimenti dei DDT (4 per fattura)"
                             : modo == QLatin1String("ordini") ? "Disaggiornamento degli ordini"
                                                               : "Movimenti propri";
        Stampa(titolo, fatture, motore, sql, 2.0);
        return EsitoBench();
    }
    crea(base, false);
    misura(
        "provvigioni", [&](Azienda& a) { ProvvigioniMotore(a, fatture); },
        [](Azienda& a) {
            GuastaImportoDiProva(a.db, a.conn, QStringLiteral("FattProvDett"), QStringLiteral("Provvigione"),
                                 QStringLiteral("1 = 1"));
        },
        [&](Azienda& a) { ProvvigioniSql(a, fatture); });
    Stampa("Provvigioni", fatture, motore, sql, 2.0);

    crea(base, true);
    misura(
        "chiusura", ChiusuraMotore,
        [](Azienda& a) {
            GuastaImportoDiProva(a.db, a.conn, QStringLiteral("FatTest"), QStringLiteral("TotDocum"),
                                 QStringLiteral("1 = 1"));
        },
        [&](Azienda& a) {
            ChiusuraSql(a.Sql(), kAnno, fatture, true, QString::fromLatin1(UtenteAggiornamento),
                        QStringLiteral("EVADDT"));
        });
    Stampa("Chiusura", fatture, motore, sql, 2.5);
    // The footer writes nothing: both sides read the same company, in turn.
    {
        Azienda a(base);
        for (int giro = 0; giro < kGiri; ++giro) {
            MigliorTempo(motore, Secondi([&] { PiedeMotore(a, fatture); }), giro);
            MigliorTempo(sql, Secondi([&] { PiedeLettura(a, fatture); }), giro);
        }
    }
    Stampa("Piede (lettura delle righe)", fatture, motore, sql, 2.0);
    return EsitoBench();
}
