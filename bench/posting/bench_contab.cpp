// Times the transit entries of a generated company (10 article rows and 2
// expenses per invoice, a tenth of them with an advance, a tenth with
// automatic collection) written by CreaMovPnFatt from their computed
// footers, against plain SQL that works the same entries out itself: from
// the invoices' lines summed by VAT code and account (read before the timed
// part, as the footers are computed before the run's), it reads each
// invoice's header with its masters, computes the VAT, revenue, gift,
// advance, discount, withholding and collection rows and inserts them, each
// statement prepared once and its values bound, in one transaction per
// invoice (bench/posting/contabilizzafatturasql.h). The sides take turns
// for three rounds; the round where the engine took longest against the
// plain SQL counts. Every copy must end with the contents of the engine's
// first copy in every table (bench/improntetabelle.h), read after the timed
// part: a table that differs, as a wrong amount, date or account of any
// transit row makes it, is printed and ends the bench with 1;
// "--guasto-di-prova" spoils an amount of a transit row the engine wrote,
// which the comparison must find.
//
//   bench_contab [invoices=20000]

#include "bench/argomentibench.h"
#include "bench/cartellabench.h"
#include "bench/improntetabelle.h"
#include "bench/misurabench.h"
#include "bench/piccomemoria.h"
#include "bench/posting/anagrafichecontabsql.h"
#include "bench/posting/aziendacontabbench.h"
#include "bench/posting/contabilizzafatturasql.h"
#include "bench/posting/letturafatturasql.h"
#include "bench/posting/scritturatransitosql.h"
#include "engines/footer/sccalcpiedefat.h"
#include "engines/posting/sccontabfat.h"
#include "platform/util/errore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<long> argomenti{20000};
    if (const auto uscita = LeggiArgomentiBench(
            argc, argv, "Scrittura delle registrazioni delle fatture contro l'SQL piano che le calcola da sé.",
            {"fatture"}, argomenti, MotoriBench::Sqlite, 0,
            "aumenta di 1 l'importo di una riga di registrazione che il run ha scritto"))
        return *uscita;
    QCoreApplication app(argc, argv);
    const int fatture = int(argomenti[0]);
    try {
        QTemporaryDir cartella(ModelloCartellaBench(QStringLiteral("bench_contab")));
        const QString base = cartella.filePath(QStringLiteral("base.db"));
        ScriviAziendaContabBench(base, fatture);
        std::printf("Azienda generata: %d fatture da 10 righe e 2 spese\n", fatture);

        // Each side three times in turn, each on a fresh copy: the round where
        // the engine took longest against the plain SQL counts, and the peak
        // memory is of the timed part (the highest of the three).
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
            if (nerr)
                DifettoBench(QStringLiteral("CreaMovPnFatt, giro %1: %2 errori: %3").arg(giro + 1).arg(nerr).arg(err));
            GuastaImportoDiProva(a.db, a.conn, QStringLiteral("MovPnDettFatt"), QStringLiteral("Importo"),
                                 QStringLiteral("RigReg = 1"));
            contenuti.Confronta(QStringLiteral("CreaMovPnFatt, giro %1").arg(giro + 1), a.db, a.conn);
            return secondi;
        };

        long piccoSqlKb = 0;
        long crescitaSqlKb = 0;
        const auto sqlPiano = [&] {
            CopiaAziendaBench a(base);
            QSqlDatabase sql = a.db.Database(a.conn);
            // The masters and the invoices' sums, read before the timed part as
            // the engine's settings and footers are.
            const AnagraficheContabSql anagrafiche = LeggiAnagraficheContabSql(sql, a.menu);
            LetturaFatturaSql lettura(sql, anagrafiche);
            std::vector<FatturaSql> somme(static_cast<size_t>(fatture));
            for (int f = 1; f <= fatture; ++f) lettura.Righe(2024, f, somme[static_cast<size_t>(f - 1)]);
            ScritturaTransitoSql scrittura(sql);
            const PiccoMemoria picco;
            QElapsedTimer orologio;
            orologio.start();
            for (int f = 1; f <= fatture; ++f) {
                FatturaSql& fattura = somme[static_cast<size_t>(f - 1)];
                sql.transaction();
                if (!lettura.Testata(2024, f, fattura))
                    throw ErroreRuntime(0, QStringLiteral("Fattura %1 non trovata dall'SQL piano").arg(f));
                const ContabilizzazioneSql registrazioni = ContabilizzaFatturaSql(fattura, anagrafiche);
                long numReg = scrittura.ProssimoNumero(2024);
                for (const RegistrazioneSql& r : registrazioni.registrazioni)
                    scrittura.Scrivi(fattura.testata, r, numReg++);
                sql.commit();
                fattura = FatturaSql();  // not read again: the timed part's memory stays flat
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
        std::printf("CreaMovPnFatt %.2f s, SQL piano %.2f s (giro peggiore di %d): %s\n", tempoMotore, tempoSql,
                    kGiriBench, qPrintable(TestoRapporto(tempoMotore, tempoSql, fatture)));
        // The footers and the invoices' sums are prepared before the timed part
        // and stay resident: what the timed part adds is its own memory.
        std::printf(
            "Memoria aggiunta dalla parte misurata: CreaMovPnFatt %.1f MB, SQL piano %.1f MB "
            "(picco del processo con i dati preparati %.1f e %.1f MB)\n",
            crescitaMotoreKb / 1024.0, crescitaSqlKb / 1024.0, piccoMotoreKb / 1024.0, piccoSqlKb / 1024.0);
        std::printf("Contenuto: in ogni copia e in ognuna delle %lld tabelle quello del primo giro: %s\n",
                    static_cast<long long>(contenuti.Riferimento().Tabelle().size()),
                    contenuti.Uguali() ? "uguale" : "NO, vedi sopra");
    } catch (const ErroreRuntime& e) {
        std::fprintf(stderr, "Errore(%ld): %s\n", e.numero(), qPrintable(e.descrizione()));
        return 1;
    }
    return EsitoBench();
}
