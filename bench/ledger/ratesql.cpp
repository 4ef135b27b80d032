/*
 * Turns payment terms into dated instalments for the plain SQL side of the benchmark.
 * LeggiTerminiSql loads the terms into a hash in one pass, and RateSql then works on one entry
 * with no database access. RateSql indexes both lists of an entry by instalment, so they must hold
 * at least as many values as the instalments it makes.
 */
#include "bench/ledger/ratesql.h"

#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr int Quote = 12;

double AlCentesimo(double valore)
{
    return UtilComuni::ArrotondaValore(valore, QStringLiteral("A"), 1, -2);
}

QDate FineMese(const QDate& data)
{
    return QDate(data.year(), data.month(), data.daysInMonth());
}

}  // namespace

QHash<QString, TerminiSql> LeggiTerminiSql(DbAzienda& db, const QString& conn)
{
    QString colonne = QStringLiteral("Pagamento, PagTipo, Decorrenza, Periodicita, NumScad, NumGGMM");
    for (int k = 1; k <= Quote; ++k) colonne += QStringLiteral(", Periodo%1, Percentuale%1").arg(k);
    RecDat rs;
    const QString nome =
        rs.Open(db, conn, QString(), QStringLiteral("SELECT ") + colonne + QStringLiteral(" FROM Pagamenti"), false,
                RsSolaLettura);
    QHash<QString, TerminiSql> termini;
    for (; !rs.Eof(nome); rs.MoveNext(nome)) {
        TerminiSql t;
        t.pagTipo = rs.ValueNullAt(nome, 1).toString();
        t.decorrenza = rs.ValueNullAt(nome, 2).toString().toUpper();
        t.periodicita = rs.ValueNullAt(nome, 3).toString().toUpper();
        t.numScad = rs.ValueNullAt(nome, 4).toInt();
        t.numGGMM = rs.ValueNullAt(nome, 5).toInt();
        for (int k = 0; k < Quote; ++k) {
            // The offsets follow the SELECT: six fixed columns, then period and percentage in
            // pairs.
            t.periodi.append(rs.ValueNullAt(nome, 6 + 2 * k).toInt());
            t.percentuali.append(rs.ValueNullAt(nome, 7 + 2 * k).toDouble());
        }
        termini.insert(rs.ValueNullAt(nome, 0).toString().toUpper(), t);
    }
    return termini;
}

QList<RataSql> RateSql(const TerminiSql& termini, const QDate& dataDoc, double totale, const MesiEsclusiSql& esclusi)
{
    // A count of 0 still gives one instalment, and the upper bound keeps k inside the twelve
    // values read per code.
    const int n = std::clamp(termini.numScad, 1, Quote);
    const bool fineMese = termini.decorrenza == u"F";
    QDate data = fineMese ? FineMese(dataDoc) : dataDoc;
    std::optional<QDate> primaDelloSpostamento;
    QList<RataSql> rate;
    double resto = totale;
    for (int k = 0; k < n; ++k) {
        // The exchange empties the saved date, so it serves one instalment only. With August
        // excluded, day 10 and monthly spacing, 15 August becomes 10 September and the next is 15
        // September.
        if (primaDelloSpostamento) data = *std::exchange(primaDelloSpostamento, std::nullopt);
        if (termini.periodicita == u"M") {
            data = data.addMonths(termini.numGGMM);
            // addMonths keeps the day number, so 28 February would give 28 March instead of 31.
            if (fineMese) data = FineMese(data);
        } else {
            data = data.addDays(termini.periodicita == u"G" ? termini.numGGMM : termini.periodi[k]);
        }
        const int mese = data.month();
        if (mese == esclusi.mese1 || mese == esclusi.mese2) {
            const int giorno = mese == esclusi.mese1 ? esclusi.giorno1 : esclusi.giorno2;
            if (giorno > 0) primaDelloSpostamento = data;
            data = data.addMonths(1);
            // Adding days from the 1st keeps the date valid: day 31 in September gives 1 October.
            if (giorno != 0) data = QDate(data.year(), data.month(), 1).addDays(giorno - 1);
        }
        const double quota = termini.percentuali[k] > 0 ? totale * termini.percentuali[k] / 100 : totale / n;
        // 100 in three equal shares gives 33.33, 33.33 and 33.34, so the sum matches the total.
        const double importo = k + 1 == n ? resto : AlCentesimo(quota);
        rate.append({data, AlCentesimo(importo)});
        resto -= importo;
    }
    return rate;
}
