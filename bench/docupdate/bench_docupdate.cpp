// Times the document-update batches on a generated SQLite company beside the
// plain SQL that reads the same rows and writes the same records with the
// same transactions: the commissions of N invoices (agent "T1" on the goods
// total, agent "R1" per row with sub-agent "S1"), and the closing of N
// worklist invoices with bands and bank charges (with the footer of each
// invoice beside the plain reading of its rows). Prints both times, their
// ratio and the peak memory. Usage: bench_docupdate [invoices] (10000).
#include "engines/docupdate/aggiornamentofattura.h"
#include "engines/docupdate/chiusurafatture.h"
#include "engines/docupdate/recordsetfattura.h"
#include "engines/footer/sccalcpiedefat.h"
#include "frame/core/globali.h"
#include "frame/locks/comlock.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"
#include "schema/schema.h"
#include "tests/support/menuprova.h"
#include "tools/demogen/aggiornamentodemo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace {

constexpr int kAnno = 2024;

long PiccoMemoriaMb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss / 1024;
}

// An open company copy with the program's globals pointing at it.
struct Azienda {
    DbAzienda db;
    QString conn;
    MenuProva menu;
    explicit Azienda(const QString& file)
    {
        conn = db.ApriConnessione(file);
        menu.utente = QLatin1String(UtenteAggiornamento);
        menu.parametri.insert(QStringLiteral("Personal.EvasioneDDT.§CodPagVar"), QStringLiteral("S"));
        ggDb = &db;
        gsNomeConn = conn;
        ggMenuClient = &menu;
        UtilComuni::ImpostaDialetto(Dialetto::Sqlite);
    }
    ~Azienda()
    {
        ggDb = nullptr;
        ggMenuClient = nullptr;
        db.ChiudiConnessione(conn);
    }
    ContestoAzienda Contesto() { return {&db, conn, Dialetto::Sqlite, &menu}; }
    QSqlDatabase Sql() { return db.Database(conn); }
};

// Each statement prepared once and run again with new values, as a plain
// SQL program would do.
QSqlQuery& Esegui(QSqlDatabase sql, const QString& testo, const QVariantList& valori = {})
{
    static QHash<QString, QSqlQuery> preparate;
    static QString connessione;
    if (connessione != sql.connectionName()) {
        preparate.clear();
        connessione = sql.connectionName();
    }
    auto trovata = preparate.find(testo);
    if (trovata == preparate.end()) {
        trovata = preparate.insert(testo, QSqlQuery(sql));
        trovata->prepare(testo);
    }
    QSqlQuery& q = *trovata;
    for (int i = 0; i < valori.size(); ++i) q.bindValue(i, valori[i]);
    if (!q.exec()) std::fprintf(stderr, "%s: %s\n", qPrintable(testo), qPrintable(q.lastError().text()));
    return q;
}

double Secondi(const std::function<void()>& lavoro)
{
    QElapsedTimer tempo;
    tempo.start();
    lavoro();
    return tempo.elapsed() / 1000.0;
}

void Stampa(const char* cosa, int fatture, double motore, double sql, double obiettivo)
{
    std::printf("%s di %d fatture: motore %.2f s, SQL %.2f s, rapporto %.2f (obiettivo %.1fx); memoria di picco %ld MB\n",
                cosa, fatture, motore, sql, motore / sql, obiettivo, PiccoMemoriaMb());
    std::fflush(stdout);
}

void ProvvigioniMotore(Azienda& a, int fatture)
{
    AggiornamentoFattura aggiornamento(a.Contesto(), ggGestRs());
    for (int f = 1; f <= fatture; ++f) {
        QString lock = ggGestRs().Open(a.db, a.conn, QStringLiteral("Lock"),
                                       QStringLiteral("SELECT * FROM LockGest WHERE Tipo = 'F' AND Anno = %1 AND NumReg = %2")
                                           .arg(kAnno)
                                           .arg(f));
        const QString testa = ApriTestataFattura(ggGestRs(), a.Contesto(), kAnno, f);
        const QString righe = ApriRigheFattura(ggGestRs(), a.Contesto(), kAnno, f);
        int numErrori = 0;
        QString errori;
        aggiornamento.CreaProvvigioni(lock, testa, testa, righe, numErrori, errori);
        if (numErrori) std::fprintf(stderr, "%s", qPrintable(errori));
        ggGestRs().Close(testa);
        ggGestRs().Close(righe);
    }
    ggGestRs().Close(QStringLiteral("Lock"));
}

// The same reads (header, rows, both agents, the footer's expense rows, the
// highest header number) and the same writes, one transaction per invoice.
void ProvvigioniSql(Azienda& a, int fatture)
{
    QSqlDatabase sql = a.Sql();
    int idTest = 0;
    for (int f = 1; f <= fatture; ++f) {
        sql.transaction();
        QSqlQuery& testa = Esegui(sql, "SELECT FatTest.*, FattDocumenti.Segno, Monete.NumDec FROM FatTest LEFT JOIN "
                                      "FattDocumenti ON FatTest.FattDocumento = FattDocumenti.FattDocumento LEFT JOIN Monete "
                                      "ON FatTest.Moneta = Monete.Moneta WHERE FatTest.Anno = ? AND FatTest.NumRif = ?",
                                 {kAnno, f});
        testa.next();
        const double totMerce = testa.value("TotMerce").toDouble();
        const double perc1 = testa.value("PercProvv1").toDouble();
        QSqlQuery& agenti = Esegui(sql, "SELECT Agenti.*, SubAgenti.Provv AS ProvvSub FROM Agenti LEFT JOIN Agenti AS SubAgenti "
                                       "ON Agenti.SubAgente = SubAgenti.Agente WHERE Agenti.Agente IN (?, ?)",
                                  {testa.value("Agente1"), testa.value("Agente2")});
        double percSub = 0;
        while (agenti.next())
            if (agenti.value("Agente").toString() == QLatin1String("R1")) percSub = agenti.value("ProvvSub").toDouble();
        Esegui(sql, "SELECT * FROM FatSpese WHERE Anno = ? AND NumRif = ?", {kAnno, f});
        QSqlQuery& righe = Esegui(sql, "SELECT FatDett.*, TabIva.Aliquota FROM FatDett LEFT JOIN TabIva ON FatDett.Iva = "
                                      "TabIva.Iva WHERE FatDett.Anno = ? AND FatDett.NumRif = ? ORDER BY RigDet",
                                 {kAnno, f});
        Esegui(sql, "UPDATE LockGest SET Stato = 'E' WHERE Tipo = 'F' AND Anno = ? AND NumReg = ?", {kAnno, f});
        const auto testata = [&](const char* agente) {
            QSqlQuery& ultimo = Esegui(sql, "SELECT IdTest FROM FattProvTes ORDER BY IdTest DESC LIMIT 1");
            idTest = ultimo.next() ? ultimo.value(0).toInt() + 1 : 1;
            Esegui(sql, "INSERT INTO FattProvTes (IdTest, Agente, GruppoCli, MastroCli, ContoCli, DataDoc, FattDocumento, "
                        "NumDoc, Moneta, Cambio, TotMerceFatt, ImportoFatt, StatoSubAge, Stato, Sospeso, Acconto) VALUES "
                        "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', 'N', 'N', ?)",
                   {idTest, agente, testa.value("GruppoCli"), testa.value("MastroCli"), testa.value("ContoCli"),
                    testa.value("DataDoc"), testa.value("FattDocumento"), testa.value("NumDoc"), testa.value("Moneta"),
                    testa.value("Cambio"), totMerce, testa.value("TotDocum"), testa.value("Acconto")});
            return idTest;
        };
        const auto riga = [&](int id, int rigDet, double base, double perc, double sub) {
            Esegui(sql, "INSERT INTO FattProvDett (IdTest, RigDet, TipoProv, Qta, ValUnitario, ImponProvv, ImponProvvLire, "
                        "ImponProvvEuro, PercProvv, Provvigione, ProvvigioneLire, ProvvigioneEuro, PercProvvSub, "
                        "ProvvigioneSub, ProvvigioneLireSub, ProvvigioneEuroSub) VALUES "
                        "(?, ?, 'D', 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {id, rigDet, base, base, base * 1936.27, base, perc, base * perc / 100, base * perc * 19.3627,
                    base * perc / 100, sub, base * sub / 100, base * sub * 19.3627, base * sub / 100});
        };
        if (perc1 != 0) riga(testata("T1"), 1, totMerce, perc1, 0);
        int id2 = 0;
        int righe2 = 0;
        while (righe.next()) {
            const double perc = righe.value("PercProvv2").toDouble();
            if (perc == 0) continue;
            if (!id2) id2 = testata("R1");
            riga(id2, ++righe2, righe.value("ValTotale").toDouble(), perc, percSub);
        }
        Esegui(sql, "UPDATE LockGest SET Stato = 'F' WHERE Tipo = 'F' AND Anno = ? AND NumReg = ?", {kAnno, f});
        sql.commit();
    }
}

void ChiusuraMotore(Azienda& a)
{
    const QString lavoro = ggGestRs().Open(a.db, a.conn, QString(),
                                           QStringLiteral("SELECT * FROM DocDaElab WHERE Comando = 'C' ORDER BY Anno, NumReg"));
    QString errori;
    int numErrori = 0;
    ChiusuraFatture(a.Contesto(), ggGestRs()).ChiudiFatture(lavoro, kAnno, errori, numErrori);
    if (numErrori) std::fprintf(stderr, "%s", qPrintable(errori));
}

// The same reads (journal row, header, the footer's rows, expenses and VAT
// codes, the band) and writes (phase, totals and payment, charge row, totals
// again, journal and worklist rows deleted), with the same transactions.
void ChiusuraSql(Azienda& a, int fatture)
{
    QSqlDatabase sql = a.Sql();
    for (int f = 1; f <= fatture; ++f) {
        Esegui(sql, "SELECT * FROM LockGest WHERE Tipo = 'F' AND Anno = ? AND NumReg = ?", {kAnno, f});
        Esegui(sql, "UPDATE LockGest SET Stato = '2' WHERE Tipo = 'F' AND Anno = ? AND NumReg = ?", {kAnno, f});
        QSqlQuery& testa = Esegui(sql, "SELECT FatTest.*, Monete.* FROM FatTest LEFT JOIN Monete ON Monete.Moneta = "
                                      "FatTest.Moneta WHERE FatTest.Anno = ? AND FatTest.NumRif = ?",
                                 {kAnno, f});
        testa.next();
        Esegui(sql, "SELECT Segno FROM FattDocumenti WHERE FattDocumento = ?", {testa.value("FattDocumento")});
        QSqlQuery& righe = Esegui(sql, "SELECT FatDett.*, TabIva.* FROM FatDett LEFT JOIN TabIva ON FatDett.Iva = TabIva.Iva "
                                      "WHERE FatDett.Anno = ? AND FatDett.NumRif = ?",
                                 {kAnno, f});
        double merce = 0;
        while (righe.next()) merce += righe.value("ValTotale").toDouble();
        Esegui(sql, "SELECT FatSpese.*, Spese.* FROM FatSpese LEFT JOIN Spese ON FatSpese.Spesa = Spese.Spesa "
                    "WHERE FatSpese.Anno = ? AND FatSpese.NumRif = ?",
               {kAnno, f});
        const double totale = merce * 1.22;
        QSqlQuery& fascia = Esegui(sql, "SELECT * FROM \"0Kes_TabCliPag\" WHERE Gruppo = ? AND Mastro = ? AND Conto = ? AND "
                                       "ImportoDa <= ? ORDER BY ImportoDa DESC LIMIT 1",
                                  {testa.value("GruppoCli"), testa.value("MastroCli"), testa.value("ContoCli"),
                                   qRound(totale)});
        const QString pagamento = fascia.next() ? fascia.value("Pagamento").toString() : QString();
        sql.transaction();
        Esegui(sql, "UPDATE FatTest SET TotMerce = ?, TotSpese = 0, TotIva = ?, TotDocum = ?, TotImpon = ?, ImponRitAcc = 0, "
                    "Pagamento = ? WHERE Anno = ? AND NumRif = ?",
               {merce, totale - merce, totale, merce, pagamento, kAnno, f});
        QSqlQuery& conto = Esegui(sql, "SELECT SpeseBan FROM PianoConti WHERE Gruppo = ? AND Mastro = ? AND Conto = ?",
                                 {testa.value("GruppoCli"), testa.value("MastroCli"), testa.value("ContoCli")});
        conto.next();
        QSqlQuery& pag = Esegui(sql, "SELECT Pagamenti.*, Spese.* FROM Pagamenti LEFT JOIN Spese ON Pagamenti.Spesa = "
                                    "Spese.Spesa WHERE Pagamento = ?",
                               {pagamento});
        if (pag.next() && !pag.value("Spesa").toString().isEmpty()) {
            QSqlQuery& esiste = Esegui(sql, "SELECT * FROM FatSpese WHERE Anno = ? AND NumRif = ? AND Spesa = ? LIMIT 1",
                                      {kAnno, f, pag.value("Spesa")});
            const double importo = pag.value("Importo").toDouble() * pag.value("NumScad").toInt();
            if (esiste.next()) {
                Esegui(sql, "UPDATE FatSpese SET Importo = ? WHERE Anno = ? AND NumRif = ? AND Riga = ?",
                       {importo, kAnno, f, esiste.value("Riga")});
            } else {
                QSqlQuery& ultima = Esegui(sql, "SELECT Riga FROM FatSpese WHERE Anno = ? AND NumRif = ? ORDER BY Riga DESC "
                                               "LIMIT 1",
                                          {kAnno, f});
                const int riga = ultima.next() ? ultima.value(0).toInt() + 1 : 1;
                Esegui(sql, "INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, SoggRitAcc, Iva, Percentuale, Importo, "
                            "ImportoMax, ImportoMin) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       {kAnno, f, riga, pag.value("Spesa"), pag.value("SoggRitAcc"), pag.value("Iva"),
                        pag.value("Percentuale"), importo, pag.value("ImportoMax"), pag.value("ImportoMin")});
            }
            Esegui(sql, "SELECT FatDett.*, TabIva.* FROM FatDett LEFT JOIN TabIva ON FatDett.Iva = TabIva.Iva "
                        "WHERE FatDett.Anno = ? AND FatDett.NumRif = ?",
                   {kAnno, f});
            Esegui(sql, "UPDATE FatTest SET TotSpese = ?, TotIva = ?, TotDocum = ? WHERE Anno = ? AND NumRif = ?",
                   {importo, (merce + importo) * 0.22, (merce + importo) * 1.22, kAnno, f});
        }
        sql.commit();
        sql.transaction();
        Esegui(sql, "DELETE FROM LockGest WHERE Tipo = 'F' AND Anno = ? AND NumReg = ?", {kAnno, f});
        Esegui(sql, "DELETE FROM DocDaElab WHERE Anno = ? AND NumReg = ?", {kAnno, f});
        sql.commit();
    }
}

void PiedeMotore(int fatture)
{
    scCalcPiedeFat piede;
    piede.osTabTesta = QStringLiteral("FatTest");
    piede.osTabDett = QStringLiteral("FatDett");
    piede.osTabLiv = QStringLiteral("FatLiv");
    piede.osTabSpese = QStringLiteral("FatSpese");
    for (int f = 1; f <= fatture; ++f) piede.CalcPiedeFat(kAnno, f, false, -1);
}

void PiedeLettura(Azienda& a, int fatture)
{
    QSqlDatabase sql = a.Sql();
    for (int f = 1; f <= fatture; ++f) {
        Esegui(sql, "SELECT FatTest.*, Monete.* FROM FatTest LEFT JOIN Monete ON Monete.Moneta = FatTest.Moneta "
                    "WHERE FatTest.Anno = ? AND FatTest.NumRif = ?",
               {kAnno, f});
        QSqlQuery& righe = Esegui(sql, "SELECT FatDett.*, TabIva.* FROM FatDett LEFT JOIN TabIva ON FatDett.Iva = TabIva.Iva "
                                      "WHERE FatDett.Anno = ? AND FatDett.NumRif = ?",
                                 {kAnno, f});
        while (righe.next()) {
        }
        Esegui(sql, "SELECT * FROM FatSpese WHERE Anno = ? AND NumRif = ?", {kAnno, f});
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int fatture = argc > 1 ? std::atoi(argv[1]) : 10000;
    // In memory where the system offers it: the runs are compared, not the disk's flushes.
    QTemporaryDir cartella(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/bench_docupdate-XXXXXX")
                                                                      : QDir::tempPath() + QStringLiteral("/bench_docupdate-XXXXXX"));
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

    crea(base, false);
    double motore = 0;
    double sql = 0;
    {
        Azienda a(copia(QStringLiteral("motore.db")));
        motore = Secondi([&] { ProvvigioniMotore(a, fatture); });
    }
    {
        Azienda a(copia(QStringLiteral("sql.db")));
        sql = Secondi([&] { ProvvigioniSql(a, fatture); });
    }
    Stampa("Provvigioni", fatture, motore, sql, 2.0);

    crea(base, true);
    {
        Azienda a(copia(QStringLiteral("motore.db")));
        motore = Secondi([&] { ChiusuraMotore(a); });
    }
    {
        Azienda a(copia(QStringLiteral("sql.db")));
        sql = Secondi([&] { ChiusuraSql(a, fatture); });
    }
    Stampa("Chiusura", fatture, motore, sql, 2.5);
    {
        Azienda a(base);
        motore = Secondi([&] { PiedeMotore(fatture); });
        sql = Secondi([&] { PiedeLettura(a, fatture); });
    }
    Stampa("Piede (lettura delle righe)", fatture, motore, sql, 2.0);
    return 0;
}
