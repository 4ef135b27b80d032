// Times the posting run in mode "D" over a generated company (footers,
// transit entries, ledger transfer with progressives and open items, final
// update, each invoice under its journal row) against plain SQL that reads
// each invoice's rows and writes the rows the run wrote, captured from it:
// transit rows, ledger rows, progressive upserts, open items, transit
// deletes, the invoice header. The plain SQL runs twice: with the run's own
// transactions (journal row and phases on their own, the transit entry in
// one, each transferred registration in one), then in one transaction per
// invoice without the journal row. Prints the times, the ratios and the
// peak memory.
//
//   bench_lanciacontab [invoices=20000]

#include "bench/argomentibench.h"
#include "bench/cartellabench.h"
#include "bench/posting/aziendacontabbench.h"
#include "engines/posting/sccontabfat.h"
#include "frame/messages/servizio_messaggi.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/utilcomuni.h"
#include "tests/support/messaggiconsole.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kFetta = 500;  // invoices captured at a time, to keep the memory flat

// The processor time of the process so far (user and system), in seconds.
double TempoCpu()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_utime.tv_sec + uso.ru_stime.tv_sec + (uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
}

// Wall-clock and processor seconds of a timed part.
struct Tempi {
    double secondi = 0;
    double cpu = 0;
};

QString Sql(const QVariant& valore)
{
    if (valore.isNull()) return QStringLiteral("NULL");
    const int tipo = valore.typeId() == QMetaType::QString ? TipoTesto
                     : valore.typeId() == QMetaType::QDate ? TipoData
                                                           : TipoDouble;
    return UtilComuni::ValoreSql(valore, tipo);
}

QString Inserimento(const QString& tabella, const QSqlRecord& r, int primo = 0)
{
    QStringList colonne, valori;
    for (int i = primo; i < r.count(); ++i) {
        if (r.isNull(i)) continue;
        colonne << r.fieldName(i);
        valori << Sql(r.value(i));
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabella, colonne.join(u','), valori.join(u','));
}

// What the run wrote for one ledger registration of an invoice.
struct Registrazione {
    long numReg = 0;
    QStringList transito;  // its rows as the transit entry wrote them
    QStringList libro;     // its rows in the ledger, the progressives and the open items
};

// What the run read and wrote for one invoice.
struct Fattura {
    int numRif = 0;
    std::vector<Registrazione> registrazioni;
    QString testata;  // the final update of the invoice header
};

// The invoices da..a as the run left them in the reference company.
std::vector<Fattura> Cattura(QSqlDatabase& rif, int da, int a)
{
    std::vector<Fattura> fatture(static_cast<size_t>(a - da + 1));
    std::map<long, std::pair<int, size_t>> perNumero;  // ledger number -> invoice, registration
    const auto fattura = [&](int numRif) -> Fattura& { return fatture[static_cast<size_t>(numRif - da)]; };
    const QString intervallo = QStringLiteral(" t.AnnoFat = 2024 AND t.NumRifFat BETWEEN %1 AND %2").arg(da).arg(a);
    QSqlQuery q(rif);
    q.setForwardOnly(true);
    q.exec(QStringLiteral("SELECT t.NumRifFat AS Fattura, t.* FROM MovPnTes t WHERE") + intervallo
           + QStringLiteral(" ORDER BY t.NumReg"));
    while (q.next()) {
        Fattura& f = fattura(q.value(0).toInt());
        f.numRif = q.value(0).toInt();
        Registrazione r;
        r.numReg = q.value(QStringLiteral("NumReg")).toLongLong();
        r.transito << Inserimento(QStringLiteral("MovPnTesFatt"), q.record(), 1);
        r.libro << Inserimento(QStringLiteral("MovPnTes"), q.record(), 1);
        perNumero[r.numReg] = {f.numRif, f.registrazioni.size()};
        f.registrazioni.push_back(r);
    }
    const auto registrazione = [&](long numReg) -> Registrazione& {
        const auto& [numRif, indice] = perNumero.at(numReg);
        return fattura(numRif).registrazioni[indice];
    };
    const QString join = QStringLiteral(" x JOIN MovPnTes t ON t.Anno = x.Anno AND t.NumReg = x.NumReg WHERE");
    q.exec(QStringLiteral("SELECT t.NumReg AS Numero, t.DataReg AS DataTes, x.* FROM MovPnDett") + join + intervallo
           + QStringLiteral(" ORDER BY x.NumReg, x.RigReg"));
    while (q.next()) {
        Registrazione& r = registrazione(q.value(0).toLongLong());
        r.transito << Inserimento(QStringLiteral("MovPnDettFatt"), q.record(), 2);
        r.libro << Inserimento(QStringLiteral("MovPnDett"), q.record(), 2);
        const bool dare = q.value(QStringLiteral("DareAvere")).toString() == u"D";
        const QString colonna = dare ? QStringLiteral("ProgrDare") : QStringLiteral("ProgrAvere");
        const QString importo = Sql(q.value(QStringLiteral("Importo")));
        r.libro << QStringLiteral(
                       "INSERT INTO PdcProg (Anno, PartTipo, CoPartGruppo, CoPartMastro, CoPartConto, "
                       "SaldoIniziale, ProgrDare, ProgrAvere, UltAgg) VALUES (2024, %1, %2, %3, %4, 0, %5, %6, %7) "
                       "ON CONFLICT (Anno, PartTipo, CoPartGruppo, CoPartMastro, CoPartConto) DO UPDATE SET "
                       "%8 = ROUND(COALESCE(PdcProg.%8, 0) + %9, 2), UltAgg = CASE WHEN PdcProg.UltAgg IS NULL "
                       "OR PdcProg.UltAgg < excluded.UltAgg THEN excluded.UltAgg ELSE PdcProg.UltAgg END")
                       .arg(Sql(q.value(QStringLiteral("TipoPartita"))), Sql(q.value(QStringLiteral("GruppoPartita"))),
                            Sql(q.value(QStringLiteral("MastroPartita"))), Sql(q.value(QStringLiteral("ContoPartita"))),
                            dare ? importo : QStringLiteral("0"), dare ? QStringLiteral("0") : importo,
                            Sql(q.value(QStringLiteral("DataTes"))), colonna, importo);
    }
    q.exec(QStringLiteral("SELECT t.NumReg AS Numero, x.* FROM MovPnIva") + join + intervallo);
    while (q.next()) {
        Registrazione& r = registrazione(q.value(0).toLongLong());
        r.transito << Inserimento(QStringLiteral("MovPnIvaFatt"), q.record(), 1);
        r.libro << Inserimento(QStringLiteral("MovPnIva"), q.record(), 1);
    }
    q.exec(QStringLiteral("SELECT t.NumReg AS Numero, x.* FROM Scadenze x JOIN MovPnTes t ON t.Anno = x.AnnoReg AND "
                          "t.NumReg = x.NumReg WHERE")
           + intervallo);
    while (q.next())
        registrazione(q.value(0).toLongLong()).libro << Inserimento(QStringLiteral("Scadenze"), q.record(), 1);
    q.exec(
        QStringLiteral("SELECT NumRif, AnnoCont, NumCont FROM FatTest WHERE Anno = 2024 AND NumRif BETWEEN %1 AND %2")
            .arg(da)
            .arg(a));
    while (q.next())
        fattura(q.value(0).toInt()).testata =
            QStringLiteral(
                "UPDATE FatTest SET Stato = 'C', AnnoCont = %1, NumCont = %2 WHERE Anno = 2024 AND NumRif = %3")
                .arg(q.value(1).toInt())
                .arg(q.value(2).toLongLong())
                .arg(q.value(0).toInt());
    return fatture;
}

class SqlPiano {
public:
    SqlPiano(QSqlDatabase& db, bool transazioniDelRun) : m_db(db), m_transazioniDelRun(transazioniDelRun) {}

    void Fattura(const ::Fattura& f)
    {
        Leggi(f.numRif);
        const QString lock = QStringLiteral(" WHERE Tipo = 'F' AND Anno = 2024 AND NumReg = %1").arg(f.numRif);
        const auto fase = [&](const char* stato) {
            if (m_transazioniDelRun)
                Esegui(QStringLiteral("UPDATE LockGest SET Stato = '%1'").arg(QLatin1String(stato)) + lock);
        };
        if (m_transazioniDelRun)
            Esegui(QStringLiteral("INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione) VALUES "
                                  "('F', 2024, %1, 'bench', '0', '4')")
                       .arg(f.numRif));
        else
            m_db.transaction();
        fase("1");
        Transazione([&] {
            for (const Registrazione& r : f.registrazioni)
                for (const QString& istruzione : r.transito) Esegui(istruzione);
        });
        fase("2");
        fase("3");
        QStringList numeri;
        for (const Registrazione& r : f.registrazioni) {
            Transazione([&] {
                const QString chiave = QStringLiteral(" WHERE Anno = 2024 AND NumReg = %1").arg(r.numReg);
                Esegui(QStringLiteral("DELETE FROM MovPnDettFatt") + chiave);
                Esegui(QStringLiteral("DELETE FROM MovPnIvaFatt") + chiave);
                for (const QString& istruzione : r.libro) Esegui(istruzione);
            });
            numeri << QString::number(r.numReg);
        }
        Esegui(QStringLiteral("DELETE FROM MovPnTesFatt WHERE Anno = 2024 AND NumReg IN (%1)").arg(numeri.join(u',')));
        fase("4");
        Esegui(f.testata);
        if (m_transazioniDelRun)
            Esegui(QStringLiteral("DELETE FROM LockGest") + lock);
        else
            m_db.commit();
    }

private:
    template <typename F>
    void Transazione(F corpo)
    {
        if (m_transazioniDelRun) m_db.transaction();
        corpo();
        if (m_transazioniDelRun) m_db.commit();
    }
    void Esegui(const QString& sql)
    {
        QSqlQuery q(m_db);
        if (!q.exec(sql)) std::printf("%s\n", qPrintable(sql.left(300)));
    }
    // The invoice's header with its masters, its rows and expenses, read through.
    void Leggi(int numRif)
    {
        const QString chiave = QStringLiteral(" WHERE Anno = 2024 AND NumRif = %1").arg(numRif);
        for (const QString& sql :
             {QStringLiteral("SELECT FatTest.*, FattDocumenti.*, Monete.*, PianoConti.*, Pagamenti.* FROM FatTest "
                             "LEFT JOIN FattDocumenti ON FatTest.FattDocumento = FattDocumenti.FattDocumento "
                             "LEFT JOIN Monete ON FatTest.Moneta = Monete.Moneta "
                             "LEFT JOIN PianoConti ON FatTest.GruppoCli = PianoConti.Gruppo AND FatTest.MastroCli = "
                             "PianoConti.Mastro AND FatTest.ContoCli = PianoConti.Conto "
                             "LEFT JOIN Pagamenti ON FatTest.Pagamento = Pagamenti.Pagamento WHERE FatTest.Anno = 2024 "
                             "AND FatTest.NumRif = ")
                  + QString::number(numRif),
              QStringLiteral("SELECT * FROM FatDett") + chiave, QStringLiteral("SELECT * FROM FatSpese") + chiave}) {
            QSqlQuery q(m_db);
            q.setForwardOnly(true);
            q.exec(sql);
            const int colonne = q.record().count();
            while (q.next())
                for (int i = 0; i < colonne; ++i) m_letti += q.value(i).isNull() ? 0 : 1;
        }
    }

    QSqlDatabase& m_db;
    bool m_transazioniDelRun;
    long m_letti = 0;
};

// Replays the reference run's writes on a copy of the company; returns the time spent in SQL.
Tempi Ripeti(const QString& base, const QString& riferimento, int fatture, bool transazioniDelRun, QString& righe)
{
    CopiaAziendaBench a(base);
    QSqlDatabase sql = a.db.Database(a.conn);
    QSqlDatabase rif = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("riferimento"));
    rif.setDatabaseName(riferimento);
    rif.open();
    SqlPiano piano(sql, transazioniDelRun);
    Tempi tempi;
    for (int da = 1; da <= fatture; da += kFetta) {
        const std::vector<Fattura> fetta = Cattura(rif, da, std::min(fatture, da + kFetta - 1));
        QElapsedTimer orologio;
        orologio.start();
        const double cpu = TempoCpu();
        for (const Fattura& f : fetta)
            if (f.numRif != 0) piano.Fattura(f);
        tempi.secondi += orologio.elapsed() / 1000.0;
        tempi.cpu += TempoCpu() - cpu;
    }
    rif.close();
    rif = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("riferimento"));
    righe.clear();
    for (const char* tabella :
         {"MovPnTes", "MovPnDett", "MovPnIva", "Scadenze", "PdcProg", "MovPnDettFatt", "LockGest"}) {
        QSqlQuery q(sql);
        q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabella)));
        q.next();
        righe += QStringLiteral("%1 %2  ").arg(QLatin1String(tabella)).arg(q.value(0).toLongLong());
    }
    return tempi;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<long> argomenti{20000};
    if (const auto uscita = LeggiArgomentiBench(
            argc, argv, "Contabilizzazione delle fatture (modo D) contro l'SQL piano che scrive le stesse righe.",
            {"fatture"}, argomenti))
        return *uscita;
    QCoreApplication app(argc, argv);
    const int fatture = int(argomenti[0]);
    QTemporaryDir cartella(ModelloCartellaBench(QStringLiteral("bench_lanciacontab")));
    const QString base = cartella.filePath(QStringLiteral("base.db"));
    ScriviAziendaContabBench(base, fatture);
    std::printf("Azienda generata: %d fatture da 10 righe e 2 spese\n", fatture);
    MessaggiConsole messaggi;
    ImpostaServizioMessaggi(&messaggi);

    const QString riferimento = cartella.filePath(QStringLiteral("riferimento.db"));
    Tempi run;
    QString righeRun;
    {
        CopiaAziendaBench a(base);
        a.menu.parametri.insert(QStringLiteral("Fat.ContFatt"), QStringLiteral("D"));
        scContabFat contab({&a.db, a.conn, a.db.DialettoConn(a.conn), &a.menu});
        contab.otFinoAData = QDate(2024, 12, 31);
        AvanzamentoNullo avanzamento;
        QElapsedTimer orologio;
        orologio.start();
        const double cpu = TempoCpu();
        contab.LanciaContab(avanzamento);
        run.secondi = orologio.elapsed() / 1000.0;
        run.cpu = TempoCpu() - cpu;
        QSqlDatabase sql = a.db.Database(a.conn);
        for (const char* tabella :
             {"MovPnTes", "MovPnDett", "MovPnIva", "Scadenze", "PdcProg", "MovPnDettFatt", "LockGest"}) {
            QSqlQuery q(sql);
            q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabella)));
            q.next();
            righeRun += QStringLiteral("%1 %2  ").arg(QLatin1String(tabella)).arg(q.value(0).toLongLong());
        }
        QFile::copy(a.cartella.filePath(QStringLiteral("azienda.db")), riferimento);
    }
    std::printf("LanciaContab modo D:                      %9.2f s (cpu %7.2f s), %.1f ms a fattura\n", run.secondi,
                run.cpu, 1000.0 * run.secondi / fatture);
    std::printf("  righe: %s\n", qPrintable(righeRun));

    QString righe;
    const Tempi stesse = Ripeti(base, riferimento, fatture, true, righe);
    std::printf("SQL piano, transazioni del run:           %9.2f s (cpu %7.2f s)  rapporto %.2f (cpu %.2f)\n",
                stesse.secondi, stesse.cpu, run.secondi / stesse.secondi, run.cpu / stesse.cpu);
    std::printf("  righe: %s\n", qPrintable(righe));
    const Tempi unaPerFattura = Ripeti(base, riferimento, fatture, false, righe);
    std::printf("SQL piano, una transazione a fattura:     %9.2f s (cpu %7.2f s)  rapporto %.2f (cpu %.2f)\n",
                unaPerFattura.secondi, unaPerFattura.cpu, run.secondi / unaPerFattura.secondi,
                run.cpu / unaPerFattura.cpu);
    std::printf("Picco di memoria: %ld MB\n", PiccoMemoriaMb());
    ImpostaServizioMessaggi(nullptr);
    return 0;
}
