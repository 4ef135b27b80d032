// Times the transit entries of a generated company (10 article rows and 2
// expenses per invoice, a tenth of them with an advance, a tenth with
// automatic collection) written by CreaMovPnFatt from their computed
// footers, against plain SQL that reads each invoice's header with its
// masters and inserts the same rows, captured from that run, each statement
// prepared once and its values bound, in one transaction per invoice. The
// sides take turns for three rounds; the round where the engine took
// longest against the plain SQL counts. Every copy must end with the
// contents of the engine's first copy in every table
// (bench/improntetabelle.h), read after the timed part: a table that differs
// is printed and ends the bench with 1.
//
//   bench_contab [invoices=20000]

#include "bench/argomentibench.h"
#include "bench/cartellabench.h"
#include "bench/improntetabelle.h"
#include "bench/misurabench.h"
#include "bench/piccomemoria.h"
#include "bench/posting/aziendacontabbench.h"
#include "engines/footer/sccalcpiedefat.h"
#include "engines/posting/sccontabfat.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// A row of a transit table: the table and the values of its columns, in order.
struct Riga {
    int tabella = 0;
    QVariantList valori;
};
const char* const kTabelle[] = {"MovPnTesFatt", "MovPnIvaFatt", "MovPnDettFatt"};

// The rows of the transit tables, one list per invoice.
std::vector<std::vector<Riga>> Cattura(QSqlDatabase& sql, int fatture)
{
    std::vector<std::vector<Riga>> righe(static_cast<size_t>(fatture) + 1);
    for (int t = 0; t < 3; ++t) {
        QSqlQuery q(sql);
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT t.NumRifFat AS Fattura, x.* FROM %1 x JOIN MovPnTesFatt t ON t.Anno = x.Anno "
                              "AND t.NumReg = x.NumReg")
                   .arg(QLatin1String(kTabelle[t])));
        const int colonne = q.record().count();
        while (q.next()) {
            Riga r{t, {}};
            for (int i = 1; i < colonne; ++i) r.valori << q.value(i);
            righe[static_cast<size_t>(q.value(0).toInt())].push_back(r);
        }
    }
    return righe;
}

// One INSERT per transit table, with every column of the table.
std::vector<std::unique_ptr<QSqlQuery>> Inserimenti(QSqlDatabase& sql)
{
    std::vector<std::unique_ptr<QSqlQuery>> inserimenti;
    for (const char* tabella : kTabelle) {
        const QSqlRecord r = sql.record(QLatin1String(tabella));
        QStringList colonne;
        for (int i = 0; i < r.count(); ++i) colonne << r.fieldName(i);
        auto q = std::make_unique<QSqlQuery>(sql);
        q->prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(QLatin1String(tabella), colonne.join(u','),
                            QStringList(colonne.size(), QStringLiteral("?")).join(u',')));
        inserimenti.push_back(std::move(q));
    }
    return inserimenti;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<long> argomenti{20000};
    if (const auto uscita = LeggiArgomentiBench(
            argc, argv, "Scrittura delle registrazioni delle fatture contro l'SQL piano delle stesse righe.",
            {"fatture"}, argomenti))
        return *uscita;
    QCoreApplication app(argc, argv);
    const int fatture = int(argomenti[0]);
    QTemporaryDir cartella(ModelloCartellaBench(QStringLiteral("bench_contab")));
    const QString base = cartella.filePath(QStringLiteral("base.db"));
    ScriviAziendaContabBench(base, fatture);
    std::printf("Azienda generata: %d fatture da 10 righe e 2 spese\n", fatture);

    // Each side three times in turn, each on a fresh copy: the round where
    // the engine took longest against the plain SQL counts, and the peak
    // memory is of the timed part (the highest of the three).
    std::vector<std::vector<Riga>> catturate;
    ConfrontoCopie contenuti(QStringLiteral("CreaMovPnFatt al primo giro"));
    int giro = 0;
    long piccoMotoreKb = 0;
    long crescitaMotoreKb = 0;
    const auto motore = [&] {
        CopiaAziendaBench a(base);
        const ContestoAzienda azienda{
            .db = &a.db, .connessione = a.conn, .dialetto = a.db.DialettoConn(a.conn), .menu = &a.menu};
        // The footers, computed before the timed part.
        std::vector<std::unique_ptr<scCalcPiedeFat>> piedi;
        for (int f = 1; f <= fatture; ++f) {
            auto piede = std::make_unique<scCalcPiedeFat>(azienda);
            piede->osTabTesta = QStringLiteral("FatTest");
            piede->osTabDett = QStringLiteral("FatDett");
            piede->osTabLiv = QStringLiteral("FatLiv");
            piede->osTabSpese = QStringLiteral("FatSpese");
            piede->CalcPiedeFat(2024, f, false, -1);
            piedi.push_back(std::move(piede));
        }
        scContabFat contab(azienda);
        contab.LeggiImpostazioni();
        QString err;
        int nerr = 0;
        const PiccoMemoria picco;
        QElapsedTimer orologio;
        orologio.start();
        for (int f = 1; f <= fatture; ++f) {
            contab.ApriFattura(2024, f);
            const CampiCausale c = contab.LeggiCausale(QStringLiteral("V"));
            bool mancaCaus = false, mancaConto = false, split = false;
            scCalcPiedeFat& p = *piedi[static_cast<size_t>(f - 1)];
            contab.CreaMovPnFatt(p, p, QStringLiteral("V"), c.InValuta, QStringLiteral("Euro"), 1,
                                 QStringLiteral("Euro"), 1, 0, c.IvaGruppo, c.IvaMastro, c.IvaConto, err, nerr,
                                 mancaCaus, mancaConto, c.NotaVar, split);
        }
        const double secondi = orologio.elapsed() / 1000.0;
        piccoMotoreKb = std::max(piccoMotoreKb, picco.PiccoKb());
        crescitaMotoreKb = std::max(crescitaMotoreKb, picco.CrescitaKb());
        std::printf("CreaMovPnFatt: %8.2f s (%d errori%s), %s\n", secondi, nerr,
                    nerr ? qPrintable(QStringLiteral(": ") + err.left(200)) : "", qPrintable(picco.Testo()));
        if (catturate.empty()) {
            QSqlDatabase sql = a.db.Database(a.conn);
            catturate = Cattura(sql, fatture);
        }
        contenuti.Confronta(QStringLiteral("CreaMovPnFatt, giro %1").arg(giro + 1), a.db, a.conn);
        return secondi;
    };

    long piccoSqlKb = 0;
    long crescitaSqlKb = 0;
    const auto sqlPiano = [&] {
        CopiaAziendaBench a(base);
        QSqlDatabase sql = a.db.Database(a.conn);
        const std::vector<std::unique_ptr<QSqlQuery>> inserimenti = Inserimenti(sql);
        QSqlQuery testata(sql);
        testata.setForwardOnly(true);
        testata.prepare(QStringLiteral(
            "SELECT FatTest.*, FattDocumenti.*, Monete.*, PianoConti.CCorrente, Pagamenti.PagTipo, PagTipi.* FROM "
            "FatTest LEFT JOIN FattDocumenti ON FatTest.FattDocumento = FattDocumenti.FattDocumento LEFT JOIN "
            "PianoConti ON FatTest.ContoCli = PianoConti.Conto AND FatTest.MastroCli = PianoConti.Mastro AND "
            "FatTest.GruppoCli = PianoConti.Gruppo LEFT JOIN Monete ON FatTest.Moneta = Monete.Moneta LEFT JOIN "
            "Pagamenti ON FatTest.Pagamento = Pagamenti.Pagamento LEFT JOIN PagTipi ON Pagamenti.PagTipo = "
            "PagTipi.PagTipo WHERE FatTest.Anno = 2024 AND FatTest.NumRif = ?"));
        long letti = 0;
        const PiccoMemoria picco;
        QElapsedTimer orologio;
        orologio.start();
        for (int f = 1; f <= fatture; ++f) {
            sql.transaction();
            testata.bindValue(0, f);
            testata.exec();
            const int colonne = testata.record().count();
            while (testata.next())
                for (int i = 0; i < colonne; ++i) letti += testata.value(i).isNull() ? 0 : 1;
            testata.finish();
            for (const Riga& r : catturate[static_cast<size_t>(f)]) {
                QSqlQuery& q = *inserimenti[static_cast<size_t>(r.tabella)];
                for (qsizetype i = 0; i < r.valori.size(); ++i) q.bindValue(static_cast<int>(i), r.valori[i]);
                if (!q.exec()) std::printf("%s\n", qPrintable(q.lastError().text()));
            }
            sql.commit();
        }
        const double secondi = orologio.elapsed() / 1000.0;
        piccoSqlKb = std::max(piccoSqlKb, picco.PiccoKb());
        crescitaSqlKb = std::max(crescitaSqlKb, picco.CrescitaKb());
        std::printf("SQL piano:     %8.2f s, %s\n", secondi, qPrintable(picco.Testo()));
        contenuti.Confronta(QStringLiteral("SQL piano, giro %1").arg(giro + 1), a.db, a.conn);
        return secondi;
    };
    QList<double> tempiMotore, tempiSql;
    for (giro = 0; giro < kGiriBench; ++giro) {
        tempiMotore.append(motore());
        tempiSql.append(sqlPiano());
    }
    const qsizetype peggiore = GiroPeggiore(tempiMotore, tempiSql);
    const double tempoMotore = tempiMotore[peggiore];
    const double tempoSql = tempiSql[peggiore];
    std::printf("CreaMovPnFatt %.2f s, SQL piano %.2f s (giro peggiore di %d): %s\n", tempoMotore, tempoSql, kGiriBench,
                qPrintable(TestoRapporto(tempoMotore, tempoSql, fatture)));
    // The footers and the captured rows are prepared before the timed part and
    // stay resident: what the timed part adds is its own memory.
    std::printf(
        "Memoria aggiunta dalla parte misurata: CreaMovPnFatt %.1f MB, SQL piano %.1f MB "
        "(picco del processo con i dati preparati %.1f e %.1f MB)\n",
        crescitaMotoreKb / 1024.0, crescitaSqlKb / 1024.0, piccoMotoreKb / 1024.0, piccoSqlKb / 1024.0);
    std::printf("Contenuto: in ogni copia e in ognuna delle %lld tabelle quello del primo giro: %s\n",
                static_cast<long long>(contenuti.Riferimento().Tabelle().size()),
                contenuti.Uguali() ? "uguale" : "NO, vedi sopra");
    return EsitoBench();
}
