// Times the footer calculator over a generated company against the plain
// queries that read the same rows: for each invoice the header with its
// masters, the stamp table, the rows with their VAT codes and the expense
// rows with their VAT codes and expense masters, each query prepared once,
// its invoice bound, every column read by index. Both sides run in turn,
// the best of three counts; prints both times, the ratio, the invoices a
// second, the worst times and the peak memory of each side.
//
//   bench_piede [invoices=10000] [--memoria]

#include "bench/argomentibench.h"
#include "bench/cartellabench.h"
#include "bench/footer/aziendabench.h"
#include "bench/footer/letturepiede.h"
#include "bench/misurabench.h"
#include "bench/piccomemoria.h"
#include "engines/footer/sccalcpiedefat.h"
#include "frame/core/globali.h"
#include "platform/data/dbazienda.h"
#include "schema/schema.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/menuprova.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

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

    // Both sides in turn, the best and the worst of three each; the peak memory of each side's best run.
    Estremi tempoQuery, tempoPiede;
    QString memoriaQuery, memoriaPiede;
    qint64 valori = 0;
    Currency totale;
    int errori = 0;
    for (int giro = 0; giro < kGiriBench; ++giro) {
        {
            PiccoMemoria picco;
            orologio.restart();
            LetturePiede query(sql, 2024);
            valori = 0;
            for (int f = 1; f <= fatture; ++f) valori += query.Leggi(f);
            if (tempoQuery.Conta(orologio.elapsed() / 1000.0)) memoriaQuery = picco.Testo();
        }
        PiccoMemoria picco;
        orologio.restart();
        scCalcPiedeFat piede(
            ContestoAzienda{.db = &db, .connessione = conn, .dialetto = Dialetto::Sqlite, .menu = &menu});
        piede.osTabTesta = QStringLiteral("FatTest");
        piede.osTabDett = QStringLiteral("FatDett");
        piede.osTabLiv = QStringLiteral("FatLiv");
        piede.osTabSpese = QStringLiteral("FatSpese");
        totale = Currency();
        errori = 0;
        for (int f = 1; f <= fatture; ++f) {
            piede.CalcPiedeFat(2024, f, false, -1);
            if (piede.oiNumErrori > 0) {
                if (++errori == 1) std::printf("%s", piede.osErrori.toLocal8Bit().constData());
                continue;
            }
            totale += piede.odTotFattura;
        }
        if (tempoPiede.Conta(orologio.elapsed() / 1000.0)) memoriaPiede = picco.Testo();
    }
    std::printf("Query piane:  %8.2f s, il peggiore %.2f s (%lld valori letti; %s)\n", tempoQuery.migliore,
                tempoQuery.peggiore, static_cast<long long>(valori), qPrintable(memoriaQuery));
    std::printf("Piede fattura:%8.2f s, il peggiore %.2f s (totale documenti %s, %d con errori; %s)\n",
                tempoPiede.migliore, tempoPiede.peggiore, totale.toString().toLocal8Bit().constData(), errori,
                qPrintable(memoriaPiede));
    std::printf("Piede / query, il migliore di %d giri: %s\n", kGiriBench,
                qPrintable(TestoRapporto(tempoPiede.migliore, tempoQuery.migliore, fatture)));
    return errori == 0 ? 0 : 1;
}
