/*
 * Rebuilds a footer held in a document currency as one in the company currency. ConvPiedeValuta
 * first stores context, currency, rate and operator in file-level variables; Converti reads them
 * through ConvImporto, so they must be set before the first amount is converted. Each VAT line is
 * converted by itself, then ConvertiContropartite converts the items below it and returns their
 * sums, which are compared with the line's own amounts to place the rounding rest. The variables
 * are shared by all callers and keep their values until the next real conversion.
 */
#include "engines/ledger/convpiedevaluta.h"

#include "engines/footer/sccalcpiedefat.h"
#include "frame/arith/confronta_importi.h"
#include "frame/arith/conversione_valuta.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/arith/iva.h"
#include "frame/core/contestoazienda.h"
#include "platform/util/utilcomuni.h"

namespace {

// The conversion settings that ConvImporto reads.
ContestoAzienda mContestoConv;
QString msMonetaConv;
double mdCambioConv = 0;
QString msOperatoreConv;

// Only case is ignored: "eur" and "EUR" match, while a trailing space makes two codes differ.
bool StessaMoneta(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

Currency Converti(Currency importo)
{
    return Currency::fromDouble(ConvImporto(importo.toDouble()));
}

// Keeps a sum at the company's decimals, giDecImportiDitta. Somme applies it after each addition,
// so no extra decimals are carried into the next one.
Currency Arrotonda(Currency valore)
{
    return UtilComuni::ArrotondaValore(valore, QStringLiteral("A"), 1, -giDecImportiDitta);
}

// The five amounts a counter-account sums from its items.
struct Somme {
    Currency impon;
    Currency impos;
    Currency totale;
    Currency ivaOmaggi;
    Currency imponOmaggi;

    void Aggiungi(const ImportiIva& voce)
    {
        impon = Arrotonda(impon + voce.odImpon);
        impos = Arrotonda(impos + voce.odImpos);
        totale = Arrotonda(totale + voce.odTotImpoImpos);
        ivaOmaggi = Arrotonda(ivaOmaggi + voce.odIvaOmaggioT);
        imponOmaggi = Arrotonda(imponOmaggi + voce.odImpOmaggioT);
    }
};

// Converts the counter-accounts of a VAT line; returns the line's taxable
// and VAT sums, and, for the last counter-account, its VAT sum before it.
struct EsitoContropartite {
    Currency imponibile;
    Currency imposta;
    Currency impostaPrimaUltima;
    QString ultimoConto;
};

EsitoContropartite ConvertiContropartite(const scIva& origine, scIva& destinazione)
{
    EsitoContropartite esito;
    for (const scControP& cp : origine.ocCollControPte) {
        Somme somme;
        bool prima = true;
        for (const scControPCDCComp& voce : cp.ocCdcCompetenza) {
            // The first item creates the account along with itself; the later ones are added under
            // the account already there.
            if (prima)
                destinazione.AddControP(cp.osConto, voce.osCentroDiCosto, voce.osCompetenza);
            else
                destinazione.AddCdcComp(cp.osConto, voce.osCentroDiCosto, voce.osCompetenza);
            prima = false;
            scControPCDCComp& nuova = destinazione.ogCdcComp(cp.osConto, voce.osCentroDiCosto, voce.osCompetenza);
            nuova.odImpOmaggioT = Converti(voce.odImpOmaggioT);
            nuova.odIvaOmaggioT = Converti(voce.odIvaOmaggioT);
            nuova.odImpon = Converti(voce.odImpon);
            nuova.odImpos = Converti(voce.odImpos);
            // Added up from the two converted parts rather than converted, so that the total
            // agrees with them to the last decimal.
            nuova.odTotImpoImpos = nuova.odImpos + nuova.odImpon;
            somme.Aggiungi(nuova);
        }
        // Still true when the account has no items: nothing was created in the target, so there is
        // no account to fill and it cannot become ultimoConto.
        if (prima) continue;
        scControP& nuovo = destinazione.ogControp(cp.osConto);
        nuovo.odImpon = somme.impon;
        nuovo.odImpos = somme.impos;
        nuovo.odTotImpoImpos = somme.totale;
        nuovo.odImpOmaggioT = somme.imponOmaggi;
        nuovo.odIvaOmaggioT = somme.ivaOmaggi;
        esito.imponibile += nuovo.odImpon;
        // Must come before the addition below, so that it ends as the VAT of all accounts but the
        // last: with 3.33 three times it ends at 6.66 and imposta at 9.99.
        esito.impostaPrimaUltima = esito.imposta;
        esito.imposta += nuovo.odImpos;
        esito.ultimoConto = cp.osConto;
    }
    return esito;
}

}  // namespace

double ConvImporto(double pdImporto)
{
    double lire = 0;
    double euro = 0;
    double moneta = 0;
    // ConvertiValuta fills all three results at once; only the lire or the euro one is used here.
    ConvertiValuta(mContestoConv, pdImporto, mdCambioConv, msOperatoreConv, msMonetaConv, lire, euro, moneta, -1, -1,
                   -1, std::nullopt, std::nullopt, std::nullopt, 0, 0, QStringLiteral("E"), QStringLiteral("E"), 0);
    return StessaMoneta(gsMonetaDitta, gsCodEuro) ? euro : lire;
}

void ConvPiedeValuta(const ContestoAzienda& contesto, scCalcPiedeFat& pgPiedeVal, scCalcPiedeFat*& pgPiede,
                     const QString& psMoneta, double pdCambio, const QString& psOperatore, double& pdDiffCambi)
{
    // Returns before the settings are stored, so ConvImporto goes on using those of the previous
    // conversion.
    if (StessaMoneta(psMoneta, gsMonetaDitta)) {
        pgPiede = &pgPiedeVal;
        return;
    }
    pdDiffCambi = 0;
    mContestoConv = contesto;
    msMonetaConv = psMoneta;
    mdCambioConv = pdCambio;
    msOperatoreConv = psOperatore;
    const int decimaliIva = StessaMoneta(gsMonetaDitta, gsCodEuro) ? giDecImportiEuro : giDecImportiLire;
    scCalcPiedeFat& piede = *pgPiede;
    // From here on pgPiede must point to a footer other than pgPiedeVal, or the source would be
    // emptied before it is read.
    piede.AzzeraVarPiede();
    Currency totImponibile;
    Currency totIva;
    Currency differenza;
    for (const scIva& origine : pgPiedeVal.ogIve.ocCollIva) {
        piede.ogIve.AddIva(origine.osIva);
        scIva& riga = piede.ogIve.ogIva(origine.osIva);
        riga.osDescrizione = origine.osDescrizione;
        riga.obIvaEsente = origine.obIvaEsente;
        riga.odAliquota = origine.odAliquota;
        riga.osTipoIva = origine.osTipoIva;
        riga.odImpon = Converti(origine.odImpon);
        riga.odImpos = Converti(origine.odImpos);
        totImponibile += riga.odImpon;
        totIva += riga.odImpos;
        riga.odImpOmaggioT = Converti(origine.odImpOmaggioT);
        riga.odIvaOmaggioT = Converti(origine.odIvaOmaggioT);
        riga.odTotImpoImpos = riga.odImpos + riga.odImpon;

        const EsitoContropartite cp = ConvertiContropartite(origine, riga);
        // The difference is signed, so lines can offset each other: 100.00 against accounts of
        // 99.99 adds 0.01, and 100.00 against 100.01 takes it away again.
        if (riga.odImpon != cp.imponibile) differenza += riga.odImpon - cp.imponibile;
        if (riga.odImpos != cp.imposta && !cp.ultimoConto.isEmpty()) {
            scControP& ultimo = riga.ogControp(cp.ultimoConto);
            // With a line VAT of 10.00 and accounts of 3.33 three times, the last becomes 10.00 -
            // 6.66 = 3.34, and its first item loses 9.99 - 10.00 = -0.01, that is, gains 0.01.
            ultimo.odImpos = riga.odImpos - cp.impostaPrimaUltima;
            ultimo.ocCdcCompetenza.Primo().odImpos -= cp.imposta - riga.odImpos;
        }
        riga.obForzato =
            ConfrontaImporti(riga.odImpos, CalcolaIva(riga.odImpon, riga.odAliquota.toDouble(), decimaliIva), -8) != 0;
    }
    pdDiffCambi = (Currency::fromDouble(pdDiffCambi) + differenza).toDouble();
    piede.odTotImponibile = totImponibile;
    piede.odTotIva = totIva;
    piede.odAcconto = Converti(pgPiedeVal.odAcconto);
    piede.odAbbuono = Converti(pgPiedeVal.odAbbuono);
    piede.odTotOmaggi = Converti(pgPiedeVal.odTotOmaggi);
    piede.odRitAcc = Converti(pgPiedeVal.odRitAcc);
    piede.odTotImpRitAcc = Converti(pgPiedeVal.odTotImpRitAcc);
    piede.odTotImpRitAccEff = Converti(pgPiedeVal.odTotImpRitAccEff);
    piede.ouTotCassaPrev = Converti(pgPiedeVal.ouTotCassaPrev);
    piede.obCassaPrevNoImpon = pgPiedeVal.obCassaPrevNoImpon;
    piede.osCassaPrevGruppo = pgPiedeVal.osCassaPrevGruppo;
    piede.osCassaPrevMastro = pgPiedeVal.osCassaPrevMastro;
    piede.osCassaPrevConto = pgPiedeVal.osCassaPrevConto;
    // Built from the converted parts, not converted from the source total, so that the footer adds
    // up in the company currency.
    piede.odTotFattura = piede.odTotImponibile + piede.odTotIva;
    piede.odTotPagare = piede.odTotFattura - piede.odAcconto - piede.odAbbuono - piede.odTotOmaggi - piede.odRitAcc;
    if (piede.obCassaPrevNoImpon) piede.odTotPagare -= piede.ouTotCassaPrev;
}
