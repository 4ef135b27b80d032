#include "engines/footer/calcscadenze.h"
#include "engines/footer/sccalcpiedefat.h"
#include "platform/util/utilcomuni.h"

// The stamps of bills of exchange whose stamp an expense row defines: one
// charge per instalment of the document's payment schedule. A schedule that
// fails adds no stamps and leaves its errors in the footer's log, so that the
// missing stamps are not taken for none due.
void scCalcPiedeFat::BolliScadenze(Currency netto)
{
    const QString t = osTabTesta + u'.';
    QList<QDate> scadenze;
    QList<double> importi;
    QList<double> spese;
    int numScad = 0;
    int numErrori = 0;
    QString errori;
    QDate decorrenza;
    CalcScadenze(m_contesto, UtilComuni::ConvData(Valore(msRsTesta, t + QStringLiteral("DataRif"))),
                 (netto - odTotIva).toDouble(), odTotIva.toDouble(),
                 Valore(msRsTesta, t + QStringLiteral("Pagamento")).toString(),
                 Valore(msRsTesta, t + QStringLiteral("GruppoCli")).toString(),
                 Valore(msRsTesta, t + QStringLiteral("MastroCli")).toString(),
                 Valore(msRsTesta, t + QStringLiteral("ContoCli")).toString(), mLavoro.miNumDec, scadenze, importi,
                 numScad, numErrori, errori, 1, mLavoro.mdPercBolloTratte, spese, mLavoro.mdArrotondBollo,
                 mLavoro.msBolloSpesaSoggSco, mLavoro.mdBolloSpesaMin, mLavoro.mdBolloSpesaMax, decorrenza);
    if (numErrori != 0) {
        AccodaErrPiede(0, QStringLiteral("Bolli delle tratte non calcolati: ") + errori.trimmed());
        return;
    }
    if (numScad < 1 || spese.size() <= numScad) return;
    mdSpeseScad = std::vector<double>(spese.cbegin() + 1, spese.cbegin() + 1 + numScad);
    odTotBolliScad = 0;
    for (double spesa : *mdSpeseScad) odTotBolliScad += spesa;
    AddebitaBollo(Currency::fromDouble(odTotBolliScad));
}
