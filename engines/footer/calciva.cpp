/*
 * Turns the amounts collected on each VAT line into taxable amount and VAT, then reconciles the
 * levels below it. CalcIva runs CalcolaNodo on the line and on every item, sums the items into
 * their counter-account, and pushes any difference from the line onto the last counter-account and
 * one of its items. With VAT-inclusive prices it reads the gross expense fields that CalcIvSpese
 * fills, so those must be ready before this pass.
 */
#include "engines/footer/sccalcpiedefat.h"
#include "engines/footer/utilpiede.h"
#include "frame/arith/confronta_importi.h"
#include "frame/arith/iva.h"
#include "platform/util/utilcomuni.h"

// The VAT pass: taxable amount, VAT and their sum on every VAT line, item and
// counter-account. The VAT line is computed once on its own amounts, each item
// on its own, a counter-account is the rounded sum of its items, and what the
// counter-accounts miss or exceed against their VAT line goes to the last
// counter-account and to one of its items, so that each level adds up.

namespace {

// The settings shared by a VAT line and its items, so that all are computed at the same rate and
// decimals. Exemption takes precedence over ivati.
struct Regola {
    bool esente;
    bool ivati;
    double aliquota;
    int decimali;
};

// Net sum (expenses without VAT) and gross sum (expenses including VAT) of a node.
Currency Somma(const ImportiIva& n, bool lordo)
{
    const Currency spese = lordo ? n.odSValIvSpese : n.odSValSpese;
    const Currency spesePerSco = lordo ? n.odSValIvSpesePerSco : n.odSValSpesePerSco;
    // Each payment discount is taken only from the part that is subject to it: goods, gifts and
    // expenses are reduced separately.
    return n.odSVal + spese + (n.odSValPerSco - n.odScoPagam) + n.odSValOmaggio
           + (n.odSValOmaggioPerSco - n.odScoPagamOmaggio) + (spesePerSco - n.odScoPagamSpese) + n.odSValOmaggioT;
}

// Fills the computed fields of one node from its collected amounts, overwriting earlier results,
// so it can run again on the same node.
void CalcolaNodo(ImportiIva& n, const Regola& r)
{
    if (r.esente) {
        n.odImpon = Somma(n, false);
        n.odImpos = Currency();
        n.odTotImpoImpos = n.odImpon;
        n.odImpOmaggioT = n.odSValOmaggioT;
        n.odIvaOmaggioT = Currency();
    } else if (!r.ivati) {
        // Net prices: VAT is computed on the taxable sum and added on top, so 100.00 at 22 percent
        // gives 22.00 and a total of 122.00.
        n.odImpon = Somma(n, false);
        n.odImpos = CalcolaIva(n.odImpon, r.aliquota, r.decimali);
        n.odTotImpoImpos = n.odImpon + n.odImpos;
        n.odIvaOmaggioT = CalcolaIva(n.odSValOmaggioT, r.aliquota, r.decimali);
        n.odImpOmaggioT = n.odSValOmaggioT;
    } else {
        n.odTotImpoImpos = Somma(n, true);
        n.odImpon = ScorporaIva(n.odTotImpoImpos, r.aliquota, r.decimali);
        // VAT is the remainder of the gross amount and not a second rounded calculation, so
        // taxable amount plus VAT always gives back the gross.
        n.odImpos = n.odTotImpoImpos - n.odImpon;
        n.odImpOmaggioT = ScorporaIva(n.odSValOmaggioT, r.aliquota, r.decimali);
        n.odIvaOmaggioT = n.odSValOmaggioT - n.odImpOmaggioT;
    }
}

}  // namespace

void scCalcPiedeFat::CalcIva(const QString& psPrezziIvati, int16_t piNumDec)
{
    msPasso = QStringLiteral("Calcolo IVA");
    // Restarted on each run; only lines that are not exempt add to it below.
    odTotIva = Currency();
    const bool ivati = Piede::Uguale(psPrezziIvati, QStringLiteral("S"));
    const auto arrotonda = [piNumDec](Currency valore) {
        return UtilComuni::ArrotondaValore(valore, QStringLiteral("A"), 1, -piNumDec);
    };
    for (scIva& riga : ogIve.ocCollIva) {
        const Regola regola{riga.obIvaEsente, ivati, riga.odAliquota.toDouble(), piNumDec};
        riga.obForzato = false;
        CalcolaNodo(riga, regola);
        if (!riga.obIvaEsente) {
            // Marks VAT that cannot be recomputed from the taxable amount: gross 1.03 at 22
            // percent splits into 0.84 and 0.19, while 22 percent of 0.84 rounds to 0.18.
            if (ivati && ConfrontaImporti(CalcolaIva(riga.odImpon, regola.aliquota, piNumDec), riga.odImpos, -8) != 0)
                riga.obForzato = true;
            odTotIva += riga.odImpos;
        }
        // The base subject to payment discount is taken before the discount, with expenses gross
        // or net to match the prices.
        riga.odBaseScoPagam =
            riga.odSValPerSco + (ivati ? riga.odSValIvSpesePerSco : riga.odSValSpesePerSco) + riga.odSValOmaggioPerSco;
        riga.odTotScoPagam = riga.odScoPagam + riga.odScoPagamOmaggio + riga.odScoPagamSpese;

        Currency sommaImpon, sommaImpos, sommaImponPrima, sommaImposPrima;
        scControP* ultimo = nullptr;
        for (scControP& conto : riga.ocCollControPte) {
            Currency impon, impos, totale, ivaOmaggi, imponOmaggi;
            for (scControPCDCComp& voce : conto.ocCdcCompetenza) {
                CalcolaNodo(voce, regola);
                impon = arrotonda(impon + voce.odImpon);
                impos = arrotonda(impos + voce.odImpos);
                totale = arrotonda(totale + voce.odTotImpoImpos);
                ivaOmaggi = arrotonda(ivaOmaggi + voce.odIvaOmaggioT);
                imponOmaggi = arrotonda(imponOmaggi + voce.odImpOmaggioT);
            }
            conto.odImpon = impon;
            conto.odImpos = impos;
            conto.odTotImpoImpos = totale;
            conto.odImpOmaggioT = imponOmaggi;
            conto.odIvaOmaggioT = ivaOmaggi;
            // Keeps the sums of the accounts before this one; after the loop they exclude just the
            // last account.
            sommaImponPrima = sommaImpon;
            sommaImposPrima = sommaImpos;
            sommaImpon += conto.odImpon;
            sommaImpos += conto.odImpos;
            ultimo = &conto;
        }
        // A line without counter-accounts has nothing to reconcile.
        if (!ultimo) continue;

        Currency diffImpon = sommaImpon - riga.odImpon;
        Currency diffImpos = sommaImpos - riga.odImpos;
        // The last account becomes the line's amount less the others: for a line of 100.00 and
        // accounts of 33.33, 33.33 and 33.35, it drops to 100.00 - 66.66 = 33.34.
        if (!diffImpon.isZero()) ultimo->odImpon = riga.odImpon - sommaImponPrima;
        if (!diffImpos.isZero()) ultimo->odImpos = riga.odImpos - sommaImposPrima;
        if (diffImpon.isZero() && diffImpos.isZero()) continue;
        for (scControPCDCComp& voce : ultimo->ocCdcCompetenza) {
            // Looks for the first item that can absorb both differences without its taxable amount
            // or VAT falling below zero.
            if (ConfrontaImporti(voce.odImpon - diffImpon, Currency(), -8) >= 0
                && ConfrontaImporti(voce.odImpos - diffImpos, Currency(), -8) >= 0) {
                voce.odImpon -= diffImpon;
                voce.odImpos -= diffImpos;
                // Zeroing the differences tells the fallback below that they are already placed.
                diffImpon = diffImpos = Currency();
                break;
            }
        }
        if (!diffImpon.isZero() || !diffImpos.isZero()) {
            // No item could take them whole, so the first one does, even if it turns negative.
            scControPCDCComp& prima = ultimo->ocCdcCompetenza.Primo();
            prima.odImpon -= diffImpon;
            prima.odImpos -= diffImpos;
        }
    }
}
