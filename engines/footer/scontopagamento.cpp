#include "engines/footer/sccalcpiedefat.h"
#include "engines/footer/utilpiede.h"
#include "frame/arith/sconti.h"

// The payment-discount pass: the discount of every amount subject to it, on
// each VAT line, counter-account and item, each computed from its own amount.
// Expenses are booked only on the item without centre and accrual, so only
// that item gets an expense discount.

void scCalcPiedeFat::CalcScontoPag(const QString& psPrezziIvati, int16_t piNumDec)
{
    obApplScontoPag = false;
    if (odScontoPag.isZero() || mbScoPagSuDett) return;
    msPasso = QStringLiteral("Calcolo sconto pagamento");
    const double percentuale = odScontoPag.toDouble();
    const auto sconto = [&](Currency importo) { return importo - ApplicaSconto(importo, percentuale, piNumDec, 1); };
    const bool ivati = Piede::Uguale(psPrezziIvati, QStringLiteral("S"));
    const auto baseSpese = [ivati](const ImportiIva& nodo) {
        return ivati ? nodo.odSValIvSpesePerSco : nodo.odSValSpesePerSco;
    };
    const auto scontaMerce = [&](ImportiIva& nodo) {
        nodo.odScoPagam = sconto(nodo.odSValPerSco);
        nodo.odScoPagamOmaggio = sconto(nodo.odSValOmaggioPerSco);
    };

    for (scIva& riga : ogIve.ocCollIva) {
        if (riga.odSValPerSco > Currency()) {
            obApplScontoPag = true;
            scontaMerce(riga);
            for (scControP& conto : riga.ocCollControPte) {
                scontaMerce(conto);
                for (scControPCDCComp& voce : conto.ocCdcCompetenza) scontaMerce(voce);
            }
        }
        // On documents with prices including VAT the expenses spread over the
        // VAT lines carry only their VAT-inclusive amount: the base is tested.
        if (baseSpese(riga) > Currency()) {
            obApplScontoPag = true;
            riga.odScoPagamSpese = sconto(baseSpese(riga));
            for (scControP& conto : riga.ocCollControPte) {
                conto.odScoPagamSpese = sconto(baseSpese(conto));
                if (conto.obCdcCompEsiste(QString(), QString())) {
                    scControPCDCComp& voce = conto.ogCdcComp(QString(), QString());
                    voce.odScoPagamSpese = sconto(baseSpese(voce));
                }
            }
        }
    }
}
