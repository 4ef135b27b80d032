// Times the footer calculator over a generated company against the plain
// queries that read the same rows: for each invoice the header with its
// masters, the stamp table, the rows with their VAT codes and the expense
// rows with their VAT codes and expense masters, each query prepared once,
// its invoice bound, every column read by index. Both sides run in turn,
// the best of three counts; prints both times, the ratio, the invoices a
// second and the peak memory of each side.
//
//   bench_piede [invoices=10000] [--memoria]

#include "bench/argomentibench.h"
#include "bench/cartellabench.h"
#include "bench/footer/aziendabench.h"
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
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// One query prepared once, run for each invoice with its number bound.
class Lettura {
public:
    Lettura(const QSqlDatabase& db, const QString& sql) : m_q(db), m_perFattura(sql.contains(u'?'))
    {
        m_q.setForwardOnly(true);
        m_q.prepare(sql);
    }
    // Reads every column of every row, by index; returns the number of values read.
    qint64 Leggi(int fattura)
    {
        if (m_perFattura) m_q.bindValue(0, fattura);
        m_q.exec();
        if (m_colonne < 0) m_colonne = m_q.record().count();
        qint64 valori = 0;
        while (m_q.next()) {
            for (int i = 0; i < m_colonne; ++i) valori += m_q.value(i).isValid() ? 1 : 0;
        }
        return valori;
    }

private:
    QSqlQuery m_q;
    bool m_perFattura;  // whether the query takes the invoice's number
    int m_colonne = -1;
};

// The reads the footer makes for each invoice, as plain queries prepared once:
// the header with its masters, the stamp table, the rows with their VAT codes
// and the expense rows with their VAT codes and expense masters.
class QueryPiane {
public:
    explicit QueryPiane(const QSqlDatabase& db)
        : m_testa(db,
                  QStringLiteral(
                      "SELECT FatTest.Acconto, FatTest.ScoPagSuDett, FatTest.Abbuono, FatTest.Bolli, "
                      "FatTest.DataRif, FatTest.GruppoCli, FatTest.MastroCli, FatTest.ContoCli, FatTest.PercRitAcc, "
                      "FatTest.Peso, FatTest.Moneta, FatTest.Pagamento, FatTest.PrezziIvati, FatTest.ScontoPag, "
                      "FattDocumenti.RegimeMargine, FattDocumenti.Segno, FattDocumenti.FattDocumento, "
                      "Monete.NumDec, PagTipi.TipoEffetto, PagTipi.AddBolli, Pagamenti.NumScad, TabIva.TipoIva, "
                      "Stati.Cee, Stati.Iso FROM FatTest"
                      " LEFT JOIN Monete ON FatTest.Moneta = Monete.Moneta"
                      " LEFT JOIN FattDocumenti ON FatTest.FattDocumento = FattDocumenti.FattDocumento"
                      " LEFT JOIN Pagamenti ON FatTest.Pagamento = Pagamenti.Pagamento"
                      " LEFT JOIN PagTipi ON Pagamenti.PagTipo = PagTipi.PagTipo"
                      " LEFT JOIN TabIva ON FatTest.Iva = TabIva.Iva"
                      " LEFT JOIN PianoConti ON FatTest.GruppoCli = PianoConti.Gruppo AND FatTest.MastroCli = "
                      "PianoConti.Mastro AND FatTest.ContoCli = PianoConti.Conto"
                      " LEFT JOIN Stati ON PianoConti.Stato = Stati.Stato"
                      " WHERE FatTest.NumRif = ? AND FatTest.Anno = 2024")),
          m_bolli(db,
                  QStringLiteral(
                      "SELECT TaBolli.*, TabIva.* FROM TaBolli LEFT JOIN TabIva ON TaBolli.CodEseBollo = TabIva.Iva")),
          m_righe(db, QStringLiteral(
                          "SELECT FatDett.*, FatDett.GruppoVen || FatDett.MastroVen || FatDett.ContoVen AS Conto, "
                          "TabIva.*, 'N' AS ArtCauzione FROM FatDett LEFT JOIN TabIva ON FatDett.Iva = TabIva.Iva"
                          " WHERE FatDett.NumRif = ? AND FatDett.Anno = 2024"
                          " ORDER BY FatDett.Iva, FatDett.ContoVen, FatDett.RigDet")),
          m_spese(db, QStringLiteral(
                          "SELECT FatSpese.*, TabIva.*, Spese.* FROM (FatSpese LEFT JOIN TabIva ON FatSpese.Iva = "
                          "TabIva.Iva) LEFT JOIN Spese ON FatSpese.Spesa = Spese.Spesa"
                          " WHERE FatSpese.Anno = 2024 AND FatSpese.NumRif = ? ORDER BY FatSpese.Iva"))
    {
    }

    qint64 Leggi(int fatture)
    {
        qint64 valori = 0;
        for (int f = 1; f <= fatture; ++f)
            valori += m_testa.Leggi(f) + m_bolli.Leggi(f) + m_righe.Leggi(f) + m_spese.Leggi(f);
        return valori;
    }

private:
    Lettura m_testa, m_bolli, m_righe, m_spese;
};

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

    // Both sides in turn, the best of three each; the peak memory of each side's best run.
    double tempoQuery = 0, tempoPiede = 0;
    QString memoriaQuery, memoriaPiede;
    qint64 valori = 0;
    Currency totale;
    int errori = 0;
    for (int giro = 0; giro < kGiriBench; ++giro) {
        {
            PiccoMemoria picco;
            orologio.restart();
            QueryPiane query(sql);
            valori = query.Leggi(fatture);
            const double secondi = orologio.elapsed() / 1000.0;
            if (giro == 0 || secondi < tempoQuery) {
                tempoQuery = secondi;
                memoriaQuery = picco.Testo();
            }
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
        const double secondi = orologio.elapsed() / 1000.0;
        if (giro == 0 || secondi < tempoPiede) {
            tempoPiede = secondi;
            memoriaPiede = picco.Testo();
        }
    }
    std::printf("Query piane:  %8.2f s (%lld valori letti; %s)\n", tempoQuery, static_cast<long long>(valori),
                qPrintable(memoriaQuery));
    std::printf("Piede fattura:%8.2f s (totale documenti %s, %d con errori; %s)\n", tempoPiede,
                totale.toString().toLocal8Bit().constData(), errori, qPrintable(memoriaPiede));
    std::printf("Piede / query, il migliore di %d giri: %s\n", kGiriBench,
                qPrintable(TestoRapporto(tempoPiede, tempoQuery, fatture)));
    return errori == 0 ? 0 : 1;
}
