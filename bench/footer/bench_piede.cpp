// Times the footer calculator over a generated company against the plain
// queries that read the same rows: for each invoice the header with its
// masters, the stamp table, the rows with their VAT codes and the expense
// rows with their VAT codes and expense masters, read column by column with
// QSqlQuery.
//
//   bench_piede [invoices=10000]

#include "bench/argomentibench.h"
#include "bench/cartellabench.h"
#include "bench/footer/aziendabench.h"
#include "engines/footer/sccalcpiedefat.h"
#include "frame/core/globali.h"
#include "platform/data/dbazienda.h"
#include "schema/schema.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/menuprova.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Reads every column of every row of the query; returns the number of values read.
qint64 Leggi(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.exec(sql);
    qint64 valori = 0;
    while (q.next()) {
        const int colonne = q.record().count();
        for (int i = 0; i < colonne; ++i) valori += q.value(i).isValid() ? 1 : 0;
    }
    return valori;
}

qint64 QueryPiane(QSqlDatabase& db, int fatture)
{
    qint64 valori = 0;
    for (int f = 1; f <= fatture; ++f) {
        const QString n = QString::number(f);
        valori += Leggi(
            db,
            QStringLiteral(
                "SELECT FatTest.Acconto, FatTest.ScoPagSuDett, FatTest.Abbuono, FatTest.Bolli, FatTest.DataRif,"
                " FatTest.GruppoCli, FatTest.MastroCli, FatTest.ContoCli, FatTest.PercRitAcc, FatTest.Peso, "
                "FatTest.Moneta,"
                " FatTest.Pagamento, FatTest.PrezziIvati, FatTest.ScontoPag, FattDocumenti.RegimeMargine, "
                "FattDocumenti.Segno,"
                " FattDocumenti.FattDocumento, Monete.NumDec, PagTipi.TipoEffetto, PagTipi.AddBolli, Pagamenti.NumScad,"
                " TabIva.TipoIva, Stati.Cee, Stati.Iso FROM FatTest"
                " LEFT JOIN Monete ON FatTest.Moneta = Monete.Moneta"
                " LEFT JOIN FattDocumenti ON FatTest.FattDocumento = FattDocumenti.FattDocumento"
                " LEFT JOIN Pagamenti ON FatTest.Pagamento = Pagamenti.Pagamento"
                " LEFT JOIN PagTipi ON Pagamenti.PagTipo = PagTipi.PagTipo LEFT JOIN TabIva ON FatTest.Iva = TabIva.Iva"
                " LEFT JOIN PianoConti ON FatTest.GruppoCli = PianoConti.Gruppo AND FatTest.MastroCli = "
                "PianoConti.Mastro"
                " AND FatTest.ContoCli = PianoConti.Conto LEFT JOIN Stati ON PianoConti.Stato = Stati.Stato"
                " WHERE FatTest.NumRif = %1 AND FatTest.Anno = 2024")
                .arg(n));
        valori += Leggi(
            db, QStringLiteral(
                    "SELECT TaBolli.*, TabIva.* FROM TaBolli LEFT JOIN TabIva ON TaBolli.CodEseBollo = TabIva.Iva"));
        valori += Leggi(
            db, QStringLiteral(
                    "SELECT FatDett.*, FatDett.GruppoVen || FatDett.MastroVen || FatDett.ContoVen AS Conto, TabIva.*,"
                    " 'N' AS ArtCauzione FROM FatDett LEFT JOIN TabIva ON FatDett.Iva = TabIva.Iva"
                    " WHERE FatDett.NumRif = %1 AND FatDett.Anno = 2024 ORDER BY FatDett.Iva, FatDett.ContoVen, "
                    "FatDett.RigDet")
                    .arg(n));
        valori += Leggi(
            db,
            QStringLiteral(
                "SELECT FatSpese.*, TabIva.*, Spese.* FROM (FatSpese LEFT JOIN TabIva ON FatSpese.Iva = TabIva.Iva)"
                " LEFT JOIN Spese ON FatSpese.Spesa = Spese.Spesa WHERE FatSpese.Anno = 2024 AND FatSpese.NumRif = %1"
                " ORDER BY FatSpese.Iva")
                .arg(n));
    }
    return valori;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<long> argomenti{10000};
    if (const auto uscita = LeggiArgomentiBench(
            argc, argv, "Piede delle fatture calcolato dal motore contro le query piane che leggono le stesse righe.",
            {"fatture"}, argomenti))
        return *uscita;
    QCoreApplication app(argc, argv);
    const int fatture = static_cast<int>(argomenti[0]);
    QTemporaryDir cartella(ModelloCartellaBench(QStringLiteral("bench_piede")));
    const QString file = cartella.filePath(QStringLiteral("azienda.db"));
    QFile(file).open(QIODevice::WriteOnly);

    DbAzienda db;
    const QString conn = db.ApriConnessione(file);
    QSqlDatabase sql = db.Database(conn);
    ApplicaSchemaAzienda(sql, Dialetto::Sqlite);
    QElapsedTimer orologio;
    orologio.start();
    ScriviAziendaBench(sql, fatture);
    std::printf("Azienda generata: %d fatture da 10 righe e 2 spese in %.1f s\n", fatture, orologio.elapsed() / 1000.0);

    // The parameter store of the menu with the company's default revenue account.
    MenuProva menu;
    menu.parametri = {{QStringLiteral("CauCon.GruppoVen"), QStringLiteral("04")},
                      {QStringLiteral("CauCon.MastroVen"), QStringLiteral("01")},
                      {QStringLiteral("CauCon.ContoVen"), QStringLiteral("000001")}};
    const AziendaInstallata installata(db, conn);
    ggMenuClient = &menu;

    orologio.restart();
    const qint64 valori = QueryPiane(sql, fatture);
    const double tempoQuery = orologio.elapsed() / 1000.0;
    std::printf("Query piane:  %8.2f s (%lld valori letti)\n", tempoQuery, static_cast<long long>(valori));

    orologio.restart();
    scCalcPiedeFat piede(ContestoAzienda{.db = &db, .connessione = conn, .dialetto = Dialetto::Sqlite, .menu = &menu});
    piede.osTabTesta = QStringLiteral("FatTest");
    piede.osTabDett = QStringLiteral("FatDett");
    piede.osTabLiv = QStringLiteral("FatLiv");
    piede.osTabSpese = QStringLiteral("FatSpese");
    Currency totale;
    int errori = 0;
    for (int f = 1; f <= fatture; ++f) {
        piede.CalcPiedeFat(2024, f, false, -1);
        if (piede.oiNumErrori > 0) {
            if (++errori == 1) std::printf("%s", piede.osErrori.toLocal8Bit().constData());
            continue;
        }
        totale += piede.odTotFattura;
        if (f % 2000 == 0) std::printf("  %d piedi calcolati\n", f);
    }
    const double tempoPiede = orologio.elapsed() / 1000.0;
    std::printf("Piede fattura:%8.2f s (totale documenti %s, %d con errori)\n", tempoPiede,
                totale.toString().toLocal8Bit().constData(), errori);
    std::printf("Rapporto piede / query: %.2f\n", tempoPiede / tempoQuery);
    return errori == 0 ? 0 : 1;
}
