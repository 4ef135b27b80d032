/*
 * Splits a document total into dated instalments, carrying the due date from one to the next and
 * keeping in resto what is still unassigned.
 */
#include "tools/demogen/scadenzario.h"

#include "tools/demogen/importi.h"

namespace {

QDate FineMese(QDate data)
{
    return QDate(data.year(), data.month(), data.daysInMonth());
}

}  // namespace

QList<RataDoc> CalcolaRate(const PagamentoDemo& p, QDate dataDoc, Currency totale, int decimali)
{
    const int numero = qMax(1, p.numScad);
    const bool fineMese = p.decorrenza == QLatin1String("F");
    QDate data = fineMese ? FineMese(dataDoc) : dataDoc;
    QList<RataDoc> rate;
    Currency resto = totale;
    for (int k = 0; k < numero; ++k) {
        if (p.periodicita == QLatin1String("M")) {
            data = data.addMonths(p.numGGMM);
            // Adding months keeps the day number, so 30 April plus one month is 30 May; this moves
            // it to the 31st.
            if (fineMese) data = FineMese(data);
        } else if (p.periodicita == QLatin1String("G")) {
            data = data.addDays(p.numGGMM);
        } else {
            // Intervals accumulate: periods of 30 and 30 fall due 30 and 60 days after the start.
            data = data.addDays(k < p.periodi.size() ? p.periodi[k] : 0);
        }
        Currency importo;
        if (k == numero - 1) {
            // 100 in three parts at two decimals gives 33.33, 33.33 and 33.34.
            importo = resto;
        } else if (p.periodicita == QLatin1String("A") && k < p.percentuali.size()) {
            importo = Percentuale(totale, p.percentuali[k], decimali);
        } else {
            importo = Arrotonda(totale / numero, decimali);
        }
        resto -= importo;
        rate << RataDoc{data, importo};
    }
    return rate;
}
