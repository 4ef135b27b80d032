#include "engines/footer/sccalcpiedefat.h"
#include "frame/arith/iva.h"

// Expenses including VAT, for documents whose prices include VAT: on every
// VAT line, its counter-accounts and their items without centre and accrual
// (the only items that carry expenses), at the rate of the VAT line.

void scCalcPiedeFat::CalcIvSpese(int16_t piNumDec)
{
    for (scIva& riga : ogIve.ocCollIva) {
        const double aliquota = riga.odAliquota.toDouble();
        const bool esente = riga.obIvaEsente;
        const auto conIva = [&](ImportiIva& nodo) {
            nodo.odSValIvSpese =
                esente ? nodo.odSValSpese : nodo.odSValSpese + CalcolaIva(nodo.odSValSpese, aliquota, piNumDec);
            nodo.odSValIvSpesePerSco =
                esente ? nodo.odSValSpesePerSco
                       : nodo.odSValSpesePerSco + CalcolaIva(nodo.odSValSpesePerSco, aliquota, piNumDec);
        };
        conIva(riga);
        for (scControP& conto : riga.ocCollControPte) {
            conIva(conto);
            if (conto.obCdcCompEsiste(QString(), QString())) conIva(conto.ogCdcComp(QString(), QString()));
        }
    }
}
