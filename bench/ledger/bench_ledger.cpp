// Times the ledger transfer and the un-posting on a generated SQLite company
// against the plain SQL that does the same work, one transaction per
// registration or invoice, and prints both times, their ratio and the peak
// memory of the process.
//
//   bench_ledger [registrations to transfer (50000)] [invoices to un-post (5000), 0 none] [folder]
//
// The company files go to a temporary folder under `folder` (the system's
// temporary folder when not given): on disk the commits weigh, in memory
// (/dev/shm) the work of the processor alone shows. Each run goes three
// times, in turn with its plain SQL, and the best time of each side counts.

#include "bench/ledger/ratesql.h"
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

// The company open for one timed run: a copy of the generated file.
struct Copia {
    Copia(const QString& base, const QString& file) : m_file(file)
    {
        QFile::remove(file);
        QFile::copy(base, file);
        conn = db.ApriConnessione(file);
        installata.emplace(db, conn);
    }
    ContestoAzienda Contesto() { return {&db, conn, db.DialettoConn(conn), ggMenuClient}; }
    ~Copia()
    {
        installata.reset();
        db.ChiudiConnessione(conn);
        QFile::remove(m_file);
    }
    QList<long> Numeri(const QString& sql)
    {
        RecDat rs;
        const QString nome = rs.Open(db, conn, QString(), sql, false, RsSolaLettura);
        QList<long> numeri;
        for (; !rs.Eof(nome); rs.MoveNext(nome))
            numeri << UtilComuni::ConvNumero(rs.Value(nome, rs.Fields(nome).first().nome));
        return numeri;
    }
    long Numero(const QString& sql) { return Numeri(sql).value(0); }
    QList<QVariantList> Righe(const QString& sql)
    {
        RecDat rs;
        const QString nome = rs.Open(db, conn, QString(), sql, false, RsSolaLettura);
        const qsizetype colonne = rs.Fields(nome).size();
        QList<QVariantList> righe;
        for (; !rs.Eof(nome); rs.MoveNext(nome)) {
            QVariantList riga;
            for (int i = 0; i < colonne; ++i) riga << rs.ValueNullAt(nome, i);
            righe << riga;
        }
        return righe;
    }
    long Esegui(const QString& sql) { return db.Execute(conn, sql); }

    DbAzienda db;
    QString conn;
    QString m_file;
    std::optional<AziendaInstallata> installata;
};

// "(columns) SELECT columns" of a table, with %1 standing for NumReg in the SELECT.
QString Colonne(DbAzienda& db, const QString& conn, const QString& tabella)
{
    QStringList nomi, valori;
    for (const CampoTabella& campo : db.Campi(conn, tabella)) {
        nomi << campo.nome;
        valori << (campo.nome.compare(QLatin1String("NumReg"), Qt::CaseInsensitive) == 0 ? QStringLiteral("%1")
                                                                                         : campo.nome);
    }
    return QStringLiteral("(%1) SELECT %2").arg(nomi.join(u','), valori.join(u','));
}

// The open items of a registration as the engine writes them: one row per
// instalment of its payment terms, with the same columns, the customer row
// (RigReg 1) and the header giving the references; due date, instalment and
// amounts computed in C++ from the terms read once per run (the customer's
// excluded months left out: they move a due date, not the rows written).
QString ScadenzaSql(long numRegSorgente, long numReg, int rata, const RataSql& r, const TerminiSql& termini)
{
    const QString importo = QString::number(r.importo, 'f', 2);
    return QStringLiteral(
               "INSERT INTO Scadenze (Anno, NumProg, Tipo, GruppoScad, MastroScad, ContoScad, DataScad, Pagamento,"
               " PagTipo, BancaCF, CCorrente, NumReg, AnnoReg, Prefisso, NumDoc, DataDoc, PreProt, NumProt, DataProt,"
               " Causale, Rata, Moneta, Cambio, RagRB, EntrataUscita, ImportoScad, ImportoScadLire, ImportoScadEuro,"
               " ImportoFatt, ImpPagato, Insoluto, Manuale, CIG, CUP)"
               " SELECT d.Anno, (SELECT COALESCE(MAX(NumProg), 0) + 1 FROM Scadenze WHERE Anno = %1), d.TipoPartita,"
               " d.GruppoPartita, d.MastroPartita, d.ContoPartita, %4, t.Pagamento, %5, t.Banca, p.CCorrente, %3,"
               " d.Anno, t.PreDoc, t.NumDoc, t.DataDoc, t.PreProt, t.NumProt, t.DataProt, t.Causale, %6, t.Moneta,"
               " t.Cambio, t.RagRB, 'E', %7, %8, %7, d.Importo, 0, 'N', 'N', t.CIG, t.CUP"
               " FROM MovPnDettFatt d JOIN MovPnTesFatt t ON t.Anno = d.Anno AND t.NumReg = d.NumReg"
               " LEFT JOIN PianoConti p ON p.Gruppo = d.GruppoPartita AND p.Mastro = d.MastroPartita"
               " AND p.Conto = d.ContoPartita WHERE d.Anno = %1 AND d.NumReg = %2 AND d.RigReg = 1")
        .arg(kAnno)
        .arg(numRegSorgente)
        .arg(numReg)
        .arg(UtilComuni::ValoreSql(r.data, TipoData), UtilComuni::ValoreSql(termini.pagTipo, TipoTesto))
        .arg(rata)
        .arg(importo, QString::number(std::round(r.importo * 1936.27), 'f', 0));
}

// The plain SQL of the transfer: per registration, in one transaction, the
// renumbered copies, the progressives, the open items of its payment terms
// and the source deletes. The registrations, with what the instalments are
// worked out from (payment code, document date, the customer row's amount),
// and the payment terms are read once.
void TrasferimentoSql(Copia& c)
{
    const QString chiave = QStringLiteral(" WHERE Anno = %1 AND NumReg = %2");
    const std::pair<const char*, const char*> tabelle[] = {
        {"MovPnTes", "MovPnTesFatt"}, {"MovPnDett", "MovPnDettFatt"}, {"MovPnIva", "MovPnIvaFatt"}};
    QStringList copie;
    for (const auto& [destinazione, origine] : tabelle)
        copie << QStringLiteral("INSERT INTO %1 ").arg(QLatin1String(destinazione))
                     + Colonne(c.db, c.conn, QLatin1String(origine))
                     + QStringLiteral(" FROM %1").arg(QLatin1String(origine));
    const QHash<QString, TerminiSql> termini = LeggiTerminiSql(c.db, c.conn);
    for (const QVariantList& reg :
         c.Righe(QStringLiteral("SELECT t.NumReg, t.Pagamento, t.DataDoc, d.Importo FROM MovPnTesFatt t JOIN"
                                " MovPnDettFatt d ON d.Anno = t.Anno AND d.NumReg = t.NumReg AND d.RigReg = 1"
                                " WHERE t.Anno = %1 ORDER BY t.NumReg")
                     .arg(kAnno))) {
        const long k = reg[0].toLongLong();
        c.db.BeginTrans(c.conn);
        const long n =
            c.Numero(QStringLiteral("SELECT COALESCE(MAX(NumReg), 0) + 1 FROM MovPnTes WHERE Anno = %1").arg(kAnno));
        const QString sorgente = chiave.arg(kAnno).arg(k);
        for (const QString& copia : copie) c.Esegui(copia.arg(n) + sorgente);
        c.Esegui(
            QStringLiteral(
                "INSERT INTO PdcProg (Anno, PartTipo, CoPartGruppo, CoPartMastro, CoPartConto, SaldoIniziale, "
                "ProgrDare,"
                " ProgrAvere, UltAgg) SELECT d.Anno, d.TipoPartita, d.GruppoPartita, d.MastroPartita, d.ContoPartita, "
                "0,"
                " CASE WHEN d.DareAvere = 'D' THEN d.Importo ELSE 0 END, CASE WHEN d.DareAvere = 'D' THEN 0 ELSE "
                "d.Importo END,"
                " t.DataReg FROM MovPnDettFatt d JOIN MovPnTesFatt t ON t.Anno = d.Anno AND t.NumReg = d.NumReg"
                " WHERE d.Anno = %1 AND d.NumReg = %2"
                " ON CONFLICT (Anno, PartTipo, CoPartGruppo, CoPartMastro, CoPartConto) DO UPDATE SET"
                " ProgrDare = ROUND(PdcProg.ProgrDare + excluded.ProgrDare, 2),"
                " ProgrAvere = ROUND(PdcProg.ProgrAvere + excluded.ProgrAvere, 2),"
                " UltAgg = CASE WHEN PdcProg.UltAgg IS NULL OR PdcProg.UltAgg < excluded.UltAgg THEN excluded.UltAgg"
                " ELSE PdcProg.UltAgg END")
                .arg(kAnno)
                .arg(k));
        const TerminiSql& t = termini[reg[1].toString().toUpper()];
        const QList<RataSql> rate = RateSql(t, reg[2].toDate(), reg[3].toDouble());
        for (int rata = 1; rata <= rate.size(); ++rata) c.Esegui(ScadenzaSql(k, n, rata, rate[rata - 1], t));
        c.Esegui(QStringLiteral("DELETE FROM MovPnDettFatt") + sorgente);
        c.Esegui(QStringLiteral("DELETE FROM MovPnIvaFatt") + sorgente);
        c.db.CommitTrans(c.conn);
    }
    c.Esegui(QStringLiteral("DELETE FROM MovPnTesFatt WHERE Anno = %1").arg(kAnno));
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

void Migliore(double& migliore, double tempo, int giro)
{
    if (giro == 0 || tempo < migliore) migliore = tempo;
}

void Stampa(const char* cosa, double motore, double sql)
{
    std::printf(
        "%-16s motore %8.2f s   SQL %8.2f s   rapporto %.2f   (il migliore di %d giri)   picco memoria %ld kB\n", cosa,
        motore, sql, sql > 0 ? motore / sql : 0.0, kGiri, PiccoMemoriaKb());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int registrazioni = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 50000;
    const long fatture = argc > 2 ? QString::fromLocal8Bit(argv[2]).toLong() : 5000;
    QTemporaryDir cartella(argc > 3 ? QString::fromLocal8Bit(argv[3]) + QStringLiteral("/bench_ledger-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/bench_ledger-XXXXXX"));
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
    menu.utente = QStringLiteral("BENCH");
    menu.parametri = {{"CoGe.AnnoCorr", QString::number(kAnno)},
                      {"CoGe.DataInizCont", "01/01/2026"},
                      {"CoGe.DataFineCont", "31/12/2026"},
                      {"CoGe.ApertoPrec", "N"},
                      {"Coge.Azzera", "S"},
                      {"Fat.ContFatt", "N"},
                      {"Fat.FattCreaScad", "N"}};
    ggMenuClient = &menu;
    gsMonetaDitta = gsCodEuro = QStringLiteral("EUR");
    giDecImportiDitta = giDecImportiEuro = 2;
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
    double motore = 0;
    double sql = 0;
    for (int giro = 0; giro < kGiri; ++giro) {
        {
            Copia c(base, cartella.filePath(QStringLiteral("motore.db")));
            Migliore(motore, Cronometra([&c] {
                         ArgContabMovPn a;
                         a.piAnno = kAnno;
                         ContabMovPn(c.Contesto(), a);
                         if (a.piNerr) std::fprintf(stderr, "%s\n", qPrintable(a.psErr));
                     }),
                     giro);
            QFile::remove(trasferita);
            QFile::copy(c.m_file, trasferita);
        }
        {
            Copia c(base, cartella.filePath(QStringLiteral("sql.db")));
            Migliore(sql, Cronometra([&] { TrasferimentoSql(c); }), giro);
        }
    }
    Stampa("trasferimento", motore, sql);

    // No invoice bound would un-post them all: 0 leaves the un-posting out.
    if (fatture > 0) {
        for (int giro = 0; giro < kGiri; ++giro) {
            {
                Copia c(trasferita, cartella.filePath(QStringLiteral("motore.db")));
                Migliore(motore, Cronometra([&] {
                             AvanzamentoNullo avanzamento;
                             scDeContabFat run(avanzamento, c.Contesto());
                             run.oiAnno = kAnno;
                             run.olNumRifA = fatture;
                             run.LanciaDeContab();
                         }),
                         giro);
            }
            {
                Copia c(trasferita, cartella.filePath(QStringLiteral("sql.db")));
                Migliore(sql, Cronometra([&] { DecontabilizzazioneSql(c, fatture); }), giro);
            }
        }
        Stampa("decontabilizzo", motore, sql);
    }
    ImpostaServizioMessaggi(nullptr);
    ggMenuClient = nullptr;
    return 0;
}
