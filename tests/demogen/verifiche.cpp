/*
 * Recomputes the figures of a generated company from its detail rows and compares them with the
 * stored totals. VerificaDocumenti climbs from level rows to document rows, expenses and headers,
 * each query filling maps that the next ones read. VerificaMovimenti does the same for the ledger
 * entries made from invoices. Mismatches are recorded without stopping, so one run can report
 * several. The maps are keyed by number without the year, so the data must not repeat a number
 * across years.
 */
#include "tests/demogen/verifiche.h"

#include "platform/util/currency.h"
#include "tests/schema/interrogazioni.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>
#include <gtest/gtest.h>

namespace {

Currency C(const QVariant& v)
{
    return Currency::fromVariant(v);
}

std::string S(const Currency& c)
{
    return c.toString().toStdString();
}

// Runs a query and calls `riga` for each row.
template <typename Riga>
void PerOgniRiga(QSqlDatabase& db, const QString& sql, Riga riga)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // A failed query is recorded and `riga` is not called, so the caller goes on with empty maps.
    if (!q.exec(sql)) {
        ADD_FAILURE() << sql.toStdString() << "\n" << q.lastError().text().toStdString();
        return;
    }
    while (q.next()) riga(q);
}

// Quantity × price less a discount cascade such as "10+5", unrounded.
double Lordo(double qta, double prezzo, const QString& sconti)
{
    double valore = qta * prezzo;
    // Each discount applies to what the previous one left: 10 × 20 with "10+5" gives 200, then
    // 180, then 171. An empty text leaves the plain product.
    for (const QString& s : sconti.split(u'+', Qt::SkipEmptyParts)) valore *= 1 - s.toDouble() / 100;
    return valore;
}

bool AlCentesimo(Currency c)
{
    // raw() counts ten-thousandths, so a cent is 100 of them: 12.34 is 123400 and passes, 12.345
    // is 123450 and fails.
    return c.raw() % 100 == 0;
}

// VAT in cents on a taxable amount in cents at a whole rate, halves away from zero.
int64_t ImpostaCentesimi(int64_t centesimi, int aliquota)
{
    const int64_t prodotto = centesimi * aliquota;
    // Rounding works on the absolute value because integer division truncates towards zero. For 25
    // cents at 22 the product is 550, and (550 + 50) / 100 gives 6; for -25 cents the result is
    // -6, where adding 50 to -550 directly would give -5.
    const int64_t assoluto = prodotto < 0 ? -prodotto : prodotto;
    const int64_t arrotondato = (assoluto + 50) / 100;
    return prodotto < 0 ? -arrotondato : arrotondato;
}

// The order of the fields matters: the header query fills them by position.
struct Testata {
    Currency merce, spese, impon, iva, docum;
};

}  // namespace

// `famiglia` is the table prefix, "Fat" or "Ddt". The level rows must be read before the document
// rows, and rows and expenses before the headers.
void VerificaDocumenti(QSqlDatabase& db, const QString& famiglia)
{
    const bool fatture = famiglia == QLatin1String("Fat");
    QHash<QString, int> aliquote;
    PerOgniRiga(db, "SELECT Iva, Aliquota FROM TabIva",
                [&](QSqlQuery& q) { aliquote.insert(q.value(0).toString(), q.value(1).toInt()); });

    // Level rows against quantity and price; sums per row.
    QHash<QString, std::pair<Currency, double>> livelli;
    PerOgniRiga(
        db, QStringLiteral("SELECT NumRif, RigLiv, Qta, ValUnitario, ValTotale, ScontoTot FROM %1Liv").arg(famiglia),
        [&](QSqlQuery& q) {
            const QString riga = q.value(0).toString() + u'/' + q.value(1).toString();
            const Currency valore = C(q.value(4));
            EXPECT_TRUE(AlCentesimo(valore)) << famiglia.toStdString() << " " << riga.toStdString() << " " << S(valore);
            // A correctly rounded amount lies at most half a cent from the unrounded one; the
            // extra 1e-9 absorbs floating-point error.
            EXPECT_LE(std::abs(valore.toDouble()
                               - Lordo(q.value(2).toDouble(), q.value(3).toDouble(), q.value(5).toString())),
                      0.005 + 1e-9)
                << famiglia.toStdString() << " livello " << riga.toStdString();
            auto& somma = livelli[riga];
            somma.first += valore;
            somma.second += q.value(2).toDouble();
        });

    QHash<int, Currency> merce;
    // Taxable amounts by document and then by VAT code, the grouping on which the tax is computed.
    QHash<int, QHash<QString, Currency>> imponibili;
    PerOgniRiga(
        db,
        QStringLiteral("SELECT d.NumRif, d.RigLiv, d.TipoRiga, d.Qta, d.ValUnitario, d.ValTotale, d.Iva, d.ScontoTot,"
                       " a.LivGruppo1 FROM %1Dett d LEFT JOIN Articoli a ON a.Articolo = d.Articolo")
            .arg(famiglia),
        [&](QSqlQuery& q) {
            const QString tipo = q.value(2).toString();
            // Rows of other types carry no amount into the totals.
            if (tipo != QLatin1String("A") && tipo != QLatin1String("M")) return;
            const int numRif = q.value(0).toInt();
            const QString riga = q.value(0).toString() + u'/' + q.value(1).toString();
            const Currency valore = C(q.value(5));
            const std::string dove = famiglia.toStdString() + " riga " + riga.toStdString();
            // LivGruppo1 is also empty when the left join finds no article, so such a row is
            // valued on itself.
            if (tipo == QLatin1String("A") && !q.value(8).toString().isEmpty()) {
                // Amounts must match to the last digit, while the quantities are summed as doubles
                // and need a tolerance.
                EXPECT_EQ(valore, livelli.value(riga).first) << dove;
                EXPECT_NEAR(q.value(3).toDouble(), livelli.value(riga).second, 1e-9) << dove;
            } else {
                // A row without level groups is valued on itself and has no level row.
                EXPECT_FALSE(livelli.contains(riga)) << dove;
                EXPECT_TRUE(AlCentesimo(valore)) << dove << " " << S(valore);
                EXPECT_LE(std::abs(valore.toDouble()
                                   - Lordo(q.value(3).toDouble(), q.value(4).toDouble(), q.value(7).toString())),
                          0.005 + 1e-9)
                    << dove;
            }
            merce[numRif] += valore;
            imponibili[numRif][q.value(6).toString()] += valore;
        });

    QHash<int, Currency> spese;
    PerOgniRiga(db, QStringLiteral("SELECT NumRif, Iva, Importo FROM %1Spese").arg(famiglia), [&](QSqlQuery& q) {
        spese[q.value(0).toInt()] += C(q.value(2));
        // Expenses join the goods under the same VAT code, so the tax is rounded once on their
        // sum.
        imponibili[q.value(0).toInt()][q.value(1).toString()] += C(q.value(2));
    });

    QHash<int, Currency> rate;
    if (fatture) {
        PerOgniRiga(db, "SELECT NumRif, Importo FROM FatScadenze",
                    [&](QSqlQuery& q) { rate[q.value(0).toInt()] += C(q.value(1)); });
    }

    int testate = 0;
    PerOgniRiga(
        db, QStringLiteral("SELECT NumRif, TotMerce, TotSpese, TotImpon, TotIva, TotDocum FROM %1Test").arg(famiglia),
        [&](QSqlQuery& q) {
            ++testate;
            const int n = q.value(0).toInt();
            const Testata t{C(q.value(1)), C(q.value(2)), C(q.value(3)), C(q.value(4)), C(q.value(5))};
            int64_t iva = 0;
            for (auto voce = imponibili[n].cbegin(); voce != imponibili[n].cend(); ++voce) {
                // Tax is rounded per VAT code, not per row: two rows of 25 cents at 22 give 11
                // cents on their sum of 50, where rounding each would give 6 + 6 = 12. A code
                // absent from TabIva counts as rate 0.
                iva += ImpostaCentesimi(voce.value().raw() / 100, aliquote.value(voce.key()));
            }
            const std::string doc = famiglia.toStdString() + " " + std::to_string(n);
            EXPECT_EQ(t.merce, merce.value(n)) << doc;
            EXPECT_EQ(t.spese, spese.value(n)) << doc;
            EXPECT_EQ(t.impon, t.merce + t.spese) << doc;
            // Cents go back to ten-thousandths, hence the factor 100.
            EXPECT_EQ(t.iva, Currency::fromRaw(iva * 100)) << doc;
            EXPECT_EQ(t.docum, t.impon + t.iva) << doc;
            if (fatture) {
                // The instalments must add up to the document total exactly, so any rounding
                // remainder has to be in one of them.
                EXPECT_EQ(rate.value(n), t.docum) << doc;
            }
        });
    // Without a header the comparisons above would not run at all, and the check would pass on an
    // empty table.
    EXPECT_GT(testate, 0) << famiglia.toStdString();
}

void VerificaMovimenti(QSqlDatabase& db)
{
    // Equal counts alone could hide a posted invoice in the wrong state offsetting a missing
    // entry; the next query excludes that by finding no entry for an invoice in another state. It
    // tests for Null separately because in SQL a Null state does not satisfy <> 'C'.
    EXPECT_EQ(Scalare(db, "SELECT COUNT(*) FROM FatTest WHERE Stato = 'C'").toInt(),
              Scalare(db, "SELECT COUNT(*) FROM MovPnTesFatt").toInt());
    EXPECT_EQ(Scalare(db,
                      "SELECT COUNT(*) FROM FatTest INNER JOIN MovPnTesFatt"
                      " ON MovPnTesFatt.AnnoFat = FatTest.Anno AND MovPnTesFatt.NumRifFat = FatTest.NumRif"
                      " WHERE FatTest.Stato IS NULL OR FatTest.Stato <> 'C'")
                  .toInt(),
              0);

    QHash<int, Currency> dare;
    QHash<int, Currency> avere;
    QHash<int, Currency> cliente;
    PerOgniRiga(db, "SELECT NumReg, DareAvere, Importo, ImportoMon, TipoPartita FROM MovPnDettFatt", [&](QSqlQuery& q) {
        const int n = q.value(0).toInt();
        (q.value(1).toString() == QLatin1String("D") ? dare : avere)[n] += C(q.value(2));
        // The customer's side is summed in ImportoMon and compared with TotDocum, while the debit
        // and credit balance uses Importo.
        if (q.value(4).toString() == QLatin1String("3")) cliente[n] += C(q.value(3));
    });
    QHash<int, Currency> imposta;
    PerOgniRiga(db, "SELECT NumReg, ImpostaMon FROM MovPnIvaFatt",
                [&](QSqlQuery& q) { imposta[q.value(0).toInt()] += C(q.value(1)); });

    int movimenti = 0;
    PerOgniRiga(
        db,
        "SELECT MovPnTesFatt.NumReg, FatTest.TotDocum, FatTest.TotIva, FatTest.FattDocumento FROM MovPnTesFatt"
        " INNER JOIN FatTest ON MovPnTesFatt.AnnoFat = FatTest.Anno AND MovPnTesFatt.NumRifFat = FatTest.NumRif",
        [&](QSqlQuery& q) {
            ++movimenti;
            const int n = q.value(0).toInt();
            // For a credit note the tax in the entry has the opposite sign to the invoice's: a
            // TotIva of -22 calls for 22 in ImpostaMon. The customer amount is compared without
            // this change.
            const Currency segno = Currency::fromInt(q.value(3).toString() == QLatin1String("NC") ? -1 : 1);
            EXPECT_EQ(dare.value(n), avere.value(n)) << "movimento " << n;
            EXPECT_EQ(cliente.value(n), C(q.value(1))) << "movimento " << n;
            EXPECT_EQ(imposta.value(n), C(q.value(2)) * segno) << "movimento " << n;
        });
    // Guards against a join that matches nothing, which would leave the balances unchecked.
    EXPECT_GT(movimenti, 0);
}
