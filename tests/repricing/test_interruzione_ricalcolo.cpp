/*
 * Kills the recalculation process at several points of its run and checks that each document is
 * left either untouched or wholly recalculated. The suite writes one generated company file; the
 * runs work on copies of it, which StatoDocumenti opens and Classifica sorts. Unit prices and
 * totals serve as marks: prices start at 1 and the totals start as Null. The undisturbed run must
 * end with every document recalculated.
 */
#include "bench/repricing/aziendaricalcolo.h"
#include "engines/footer/sccalcpiedefat.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"
#include "tests/support/aziendasufile.h"
#include "tests/support/interruzione.h"
#include "tests/support/menuprova.h"
#include "tests/support/sugiornale.h"

#include <QMap>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The checks expect twice this number, 3000, over DDTs and invoices together.
constexpr int kDocumenti = 1500;

// Tally over both families, added up by two calls of Classifica. Each header lands in exactly one
// of the three groups; parziali names it, as in "FatTest 2024/17".
struct Stato {
    int intatti = 0;
    int ricalcolati = 0;
    QStringList parziali;
};

// Sorts the documents of a family: untouched (no totals, every unit price still
// 1), wholly recalculated (totals equal to the footer of the stored rows,
// every unit price new), or neither.
void Classifica(const ContestoAzienda& azienda, const QString& testata, const QString& dettagli, const QString& livelli,
                const QString& spese, Stato& stato)
{
    QMap<QString, QPair<int, int>> prezzi;  // document -> rows at 1, rows repriced
    RecDat rec;
    // Rows and level rows add to the same pair, so one level still at 1 marks the whole document
    // as not finished. A Null price falls to ELSE and counts as new, while a recalculated price of
    // exactly 1 would count as old, so the generated prices must avoid it.
    for (const QString& tabella : {dettagli, livelli}) {
        const QString rs =
            rec.Open(*azienda.db, azienda.connessione, QString(),
                     QStringLiteral("SELECT Anno, NumRif, SUM(CASE WHEN ValUnitario = 1 THEN 1 ELSE 0 END) AS Vecchi,"
                                    " SUM(CASE WHEN ValUnitario = 1 THEN 0 ELSE 1 END) AS Nuovi FROM %1"
                                    " GROUP BY Anno, NumRif")
                         .arg(tabella),
                     false, RsSolaLettura);
        for (; !rec.Eof(rs); rec.MoveNext(rs)) {
            auto& p = prezzi[rec.Value(rs, "Anno").toString() + u'/' + rec.Value(rs, "NumRif").toString()];
            p.first += rec.Value(rs, "Vecchi").toInt();
            p.second += rec.Value(rs, "Nuovi").toInt();
        }
        rec.Close(rs);
    }
    const QString rs = rec.Open(*azienda.db, azienda.connessione, QString(),
                                QStringLiteral("SELECT Anno, NumRif, TotDocum, TotMerce, TotIva FROM %1").arg(testata),
                                false, RsSolaLettura);
    for (; !rec.Eof(rs); rec.MoveNext(rs)) {
        const QString doc = rec.Value(rs, "Anno").toString() + u'/' + rec.Value(rs, "NumRif").toString();
        const auto [vecchi, nuovi] = prezzi.value(doc);
        const bool senzaTotali = rec.ValueNull(rs, "TotDocum").isNull();
        // A document without totals but with some new price does not stop here and ends in
        // parziali. One with no rows at all reads as 0 and 0 and counts as untouched.
        if (senzaTotali && nuovi == 0) {
            ++stato.intatti;
            continue;
        }
        scCalcPiedeFat piede(azienda);
        piede.osTabTesta = testata;
        piede.osTabDett = dettagli;
        piede.osTabLiv = livelli;
        piede.osTabSpese = spese;
        piede.obErrNoDett = false;
        piede.CalcPiedeFat(int16_t(rec.Value(rs, "Anno").toInt()), rec.Value(rs, "NumRif").toInt(), false, -1);
        const auto uguale = [&](const char* colonna, Currency totale) {
            // Only the calculated total is rounded before the comparison; the tolerance covers
            // double noise, while a difference of 0.01 still fails.
            return qAbs(UtilComuni::ConvDouble(rec.Value(rs, colonna))
                        - UtilComuni::ArrotondaValore(totale.toDouble(), "A", 1, -2))
                   < 0.001;
        };
        // Matching totals are not enough: one price left at 1, or one error counted by the footer,
        // makes the document partial.
        if (!senzaTotali && vecchi == 0 && piede.oiNumErrori == 0 && uguale("TotDocum", piede.odTotFattura)
            && uguale("TotMerce", piede.odTotMerce) && uguale("TotIva", piede.odTotIva))
            ++stato.ricalcolati;
        else
            stato.parziali.append(testata + u' ' + doc);
    }
    rec.Close(rs);
}

// Opening the file belongs to the check: SQLite discards a transaction cut short by the kill when
// the file is next read, so what is counted is the recovered state.
Stato StatoDocumenti(const QString& file)
{
    DbAzienda db;
    const QString conn = db.ApriConnessione(file);
    MenuProva menu;
    // The footer must be calculated with the same sizes setting that the killed process used, or
    // its totals could differ from the stored ones.
    menu.parametri.insert(QStringLiteral("Mag.GesTaglie"), QStringLiteral("S"));
    Stato stato;
    const ContestoAzienda azienda{.db = &db, .connessione = conn, .dialetto = db.DialettoConn(conn), .menu = &menu};
    Classifica(azienda, "DdtTest", "DdtDett", "DdtLiv", "DdtSpese", stato);
    Classifica(azienda, "FatTest", "FatDett", "FatLiv", "FatSpese", stato);
    db.ChiudiConnessione(conn);
    return stato;
}

class InterruzioneRicalcolo : public SuGiornale {
protected:
    // The company is written once for the suite and shared by its parameters, so a test must work
    // on copies and leave this file unchanged.
    static void SetUpTestSuite()
    {
        azienda = std::make_unique<AziendaSuFile>();
        azienda->Crea().Scrivi(
            [](DbAzienda& db, const QString& conn) { ScriviAziendaRicalcolo(db, conn, 2024, kDocumenti); });
    }
    static void TearDownTestSuite() { azienda.reset(); }
    static QString Base() { return azienda->File(); }

    static inline std::unique_ptr<AziendaSuFile> azienda;
};

TEST_P(InterruzioneRicalcolo, UccisaAMetaOgniDocumentoRestaIntattoOVieneRicalcolatoDelTutto)
{
    // Killed at growing fractions of an undisturbed run, until two kills have
    // cut into a document's transaction.
    qint64 ms = 0;
    const int interruzioni = InterrompiAFrazioni(
        QStringLiteral(CARDELLO_RICALCOLO_PROCESSO), [](int decimi) { return CopiaPerDecimi(Base(), decimi); },
        [&](const QString& file) {
            const Stato stato = StatoDocumenti(file);
            EXPECT_TRUE(stato.parziali.isEmpty())
                << stato.parziali.size() << " documenti ricalcolati in parte, per esempio "
                << stato.parziali.mid(0, 3).join("; ").toStdString();
            // An empty parziali would also hold if documents had vanished; the sum shows that all
            // 3000 are still there.
            EXPECT_EQ(stato.intatti + stato.ricalcolati, 2 * kDocumenti);
        },
        ms);
    ASSERT_GT(ms, 0) << "il ricalcolo indisturbato non è terminato";
    const Stato finale = StatoDocumenti(azienda->Percorso(QStringLiteral("completa.db")));
    // Without this check a process that never stored anything would pass, as all its documents
    // would count as untouched.
    EXPECT_EQ(finale.ricalcolati, 2 * kDocumenti);
    EXPECT_TRUE(finale.parziali.isEmpty()) << finale.parziali.mid(0, 3).join("; ").toStdString();
    // If no kill fell inside a document, the checks above have said nothing about a transaction
    // cut short.
    EXPECT_GT(interruzioni, 0) << "nessuna interruzione è caduta dentro un documento (durata " << ms << " ms)";
}

ISTANZIA_SU_GIORNALI(InterruzioneRicalcolo);

}  // namespace
