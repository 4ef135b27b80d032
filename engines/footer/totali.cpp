/*
 * Sums the VAT lines into the document totals, then derives the amount to pay. CalcoloTotali needs
 * the taxable amounts, VAT and discounts of the lines already computed, and ParteFinale starts
 * from the odTotFattura it leaves. With prices including VAT, goods and gifts are brought to net
 * line by line, since each line has its own rate.
 */
#include "engines/footer/sccalcpiedefat.h"
#include "engines/footer/utilpiede.h"
#include "frame/arith/iva.h"

#include <algorithm>

// Steps "Calcolo totali" and "Parte finale": the document totals from the
// VAT summary, and the amount to pay.

void scCalcPiedeFat::CalcoloTotali()
{
    msPasso = QStringLiteral("Calcolo totali");
    odTotMerce = odTotEsente = odTotEsenteAppBol = odTotImponibile = odTotImpOmaggi = Currency();
    // The VAT total is summed here once over every line, whatever the
    // earlier passes left in it.
    odTotIva = Currency();
    oiNumSconti = 0;
    for (const scIva& riga : ogIve.ocCollIva) oiNumSconti = std::max(oiNumSconti, riga.oiNumSconti);
    // Level 0 stays at zero: the sums below start from level 1.
    mdTotMerceSco.assign(static_cast<size_t>(oiNumSconti) + 1, 0.0);

    const bool ivati = Piede::Uguale(mLavoro.msPrezziIvati, QStringLiteral("S"));
    for (const scIva& riga : ogIve.ocCollIva) {
        const double aliquota = riga.odAliquota.toDouble();
        odTotMerce += ivati ? ScorporaIva(riga.odMerce, aliquota, mLavoro.miNumDec) : riga.odMerce;
        for (int16_t livello = 1; livello <= oiNumSconti; ++livello) {
            // A line with fewer levels than the document repeats its last one: with 1 level out of
            // 3 its level 1 also counts in 2 and 3. Asking it for level 2 would return odMerce,
            // without discounts. A line with no levels gives odMerce throughout.
            const double merce = riga.odMerceSco(std::min(livello, riga.oiNumSconti));
            mdTotMerceSco[static_cast<size_t>(livello)] +=
                ivati ? ScorporaIva(merce, aliquota, mLavoro.miNumDec) : merce;
        }
        Currency omaggi = riga.odSValOmaggio + (riga.odSValOmaggioPerSco - riga.odScoPagamOmaggio);
        if (ivati) omaggi = ScorporaIva(omaggi, aliquota, mLavoro.miNumDec);
        odTotOmaggi += omaggi + riga.odImpOmaggioT + riga.odIvaOmaggioT;
        odTotOmaggiNoIva += omaggi + riga.odImpOmaggioT;
        if (riga.obIvaEsente) {
            odTotEsente += riga.odImpon;
            // Only an explicit "N" excludes the line; an empty value counts as subject to the
            // stamp.
            if (!Piede::Uguale(riga.osApplBolloEse, QStringLiteral("N"))) odTotEsenteAppBol += riga.odImpon;
        } else {
            odTotImpOmaggi += omaggi;
            odTotImponibile += riga.odImpon;
        }
        odTotIva += riga.odImpos;
    }
    // Taxable 100, VAT 22 and exempt 50 give 172.
    odTotFattura = odTotImponibile + odTotIva + odTotEsente;
    odTotBolli = Currency();
    odTotBolliScad = 0;
    mdSpeseScad = std::vector<double>{0.0};
    obBolliEsenti = true;
}

void scCalcPiedeFat::ParteFinale()
{
    msPasso = QStringLiteral("Parte finale");
    // From 172, an Abbuono of 2, an Acconto of 50 and gifts of 20 leave 100 when odRitAcc is zero.
    odTotPagare = odTotFattura - odAbbuono - odAcconto - odTotOmaggi - odRitAcc;
    if (obCassaPrevNoImpon) odTotPagare -= ouTotCassaPrev;
}
